/*
 * Connects the engine's mixer to an SDL output device. Open fills in the device's actual format
 * before it starts playback, and from then on SDL calls Fill for each buffer; the destructor
 * undoes this in reverse.
 */
#include "app/frontend/audio_device.h"

#include <SDL.h>

#include "engine/log/log.h"

namespace app {

std::unique_ptr<AudioDevice> AudioDevice::Open(engine::Audio& audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::LogWarning("no sound: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice(audio));
    SDL_AudioSpec want{};
    want.freq = engine::kDeviceSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = engine::kDeviceChannels;
    want.samples = 1024;
    want.callback = &AudioDevice::Fill;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // Rate and channel count may differ from the request, but not the sample format, so Fill can
    // count on floats.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device->device_ == 0) {
        engine::LogWarning("no sound: cannot open an audio device: {}", SDL_GetError());
        // The destructor runs here with device_ still 0: it releases the audio subsystem but
        // leaves the clock alone.
        return nullptr;
    }
    device->rate_ = have.freq;
    device->channels_ = have.channels;
    audio.SetDeviceAttached(true);
    // SDL opens devices paused. Unpausing comes last because Fill divides by channels_, which is 0
    // until set above.
    SDL_PauseAudioDevice(device->device_, 0);
    engine::LogInfo("sound: {} Hz, {} channels, {} driver", have.freq, have.channels,
                    SDL_GetCurrentAudioDriver());
    return device;
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) {
        // Closing waits for a running callback, so the mixer is not touched after this.
        SDL_CloseAudioDevice(device_);
        audio_.SetDeviceAttached(false);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void AudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<AudioDevice*>(self);
    // With two channels, 8192 bytes are 2048 floats, or 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / device.channels_;
    device.audio_.Mix(reinterpret_cast<float*>(stream), frames, device.channels_, device.rate_);
}

}  // namespace app
