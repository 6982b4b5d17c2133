# Tests of the data service, the object pools and the audio controller (included from
# tests/core/CMakeLists.txt).
velkaro_test(test_core_prefs SOURCES data_manager_test.cpp LIBS velkaro_core engine_prefs_module)
velkaro_test(test_core_pools SOURCES pools_test.cpp LIBS velkaro_core engine_assets)
velkaro_test(test_core_audio SOURCES audio_controller_test.cpp LIBS velkaro_core engine_audio engine_prefs_module engine_ui)
