// Before everything else in velkaro.js, the packed assets' loader included.
var Module = typeof Module != 'undefined' ? Module : {};
if (typeof process === 'object' && process.versions && process.versions.node) {
  // Node: the module's files are read from beside this script, whatever the working folder
  // (Node's own fetch cannot read files, so the code is handed over already read).
  Module.locateFile = function (name) {
    return require('path').join(__dirname, name);
  };
  Module.wasmBinary = require('fs').readFileSync(Module.locateFile('velkaro.wasm'));
}
if (typeof process === 'object' && process.versions && process.versions.node && process.env.VELKARO_HEAP_REPORT) {
  // For make bench-web: the largest the wasm heap grew to (it never shrinks), written at exit.
  process.on('exit', function () {
    require('fs').writeFileSync(process.env.VELKARO_HEAP_REPORT, String(wasmMemory.buffer.byteLength) + '\n');
  });
}
