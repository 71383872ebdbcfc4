/*
 * Makes every clip of the mixer as raw samples in the device's own format, then carries out play,
 * stop and volume commands on SDL_mixer channels. Open must succeed first: until then Execute and
 * Close return at once, so a machine without sound simply plays silently. Commands name voices,
 * not channels; channelOf_ leads from a voice to the channel it was given, and voiceOn_ tells
 * which voice that channel was last given to, so a command for a voice that lost its channel does
 * nothing. Close releases the chunks and tables, after which Open can build them again.
 */
#include "app/desktop/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/desktop/Synth.h"
#include "content/style/Sounds.h"
#include "engine/core/Log.h"

namespace rh::desktop {
namespace {
constexpr int kStartChannels = 24;
// Upper bound on growth: from 24 channels, steps of 16 give 40, 56, 72, 88 and then 96.
constexpr int kMaxChannels = 96;

// A machine with no sound card and no sound server has nothing to open; asking would only fill
// the terminal with the sound library's complaints. A chosen SDL_AUDIODRIVER is always tried.
bool NothingToOpen() {
    if (SDL_getenv("SDL_AUDIODRIVER")) return false;
    // With an error_code, exists reports a failed lookup as false instead of throwing, so an
    // unreadable path counts as absent.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec) || SDL_getenv("PULSE_SERVER")) return false;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, ec)) return false;
    return true;
}
}  // namespace

SoundBackend::~SoundBackend() { Close(); }

bool SoundBackend::Open(const AudioMixer& mixer) {
    if (open_) return true;
    if (NothingToOpen()) {
        Log::Warning("sound: no sound device (no /dev/snd, no sound server); playing silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("sound: no audio device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    int frequency = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // The conversion below must follow what the mixer reports, which may differ from the values
    // asked for.
    Mix_QuerySpec(&frequency, &format, &channels);
    rate_ = frequency;
    format_ = format;
    channels_ = std::max(channels, 1);
    Mix_AllocateChannels(kStartChannels);
    // Headroom: a battle at its loudest plays dozens of shots and hits at once, and the mixer
    // clips what adds up beyond full scale.
    Mix_MasterVolume(MIX_MAX_VOLUME * 3 / 4);
    // Both tables are indexed by mixer channel and must grow together with Mix_AllocateChannels; 0
    // stands for a channel not yet given a voice.
    voiceOn_.assign(kStartChannels, 0);
    loops_.assign(kStartChannels, false);

    // Every clip, in the device's own format.
    auto t0 = std::chrono::steady_clock::now();
    const int bytes = SDL_AUDIO_BITSIZE(format_) / 8;
    for (const AudioClip& c : mixer.clips()) {
        if (c.id < 0) continue;
        const style::GameSound* known = style::FindGameSound(c.id);
        StereoClip pcm = SynthesizeClip(c.id, c.length, known && known->loop, rate_);
        // Clip ids index the table directly, so gaps between ids leave entries without a chunk,
        // which Execute checks for.
        if (static_cast<size_t>(c.id) >= clips_.size()) clips_.resize(static_cast<size_t>(c.id) + 1);
        Clip& clip = clips_[static_cast<size_t>(c.id)];
        const size_t frames = pcm.left.size();
        // One second of 16-bit stereo at 44100 Hz takes 44100 * 2 * 2 = 176400 bytes.
        clip.data.resize(frames * static_cast<size_t>(channels_) * static_cast<size_t>(bytes));
        uint8_t* out = clip.data.data();
        for (size_t i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels_; ++ch) {
                // Left and right go to the first two channels and any further ones stay silent; a
                // mono device gets the average of both.
                float v = ch == 0 ? pcm.left[i] : (ch == 1 ? pcm.right[i] : 0.0f);
                if (channels_ == 1) v = 0.5f * (pcm.left[i] + pcm.right[i]);
                v = std::clamp(v, -1.0f, 1.0f);
                // Has to come before the size tests, since float samples are 4 bytes wide too.
                if (SDL_AUDIO_ISFLOAT(format_)) {
                    std::memcpy(out, &v, 4);
                } else if (bytes == 2) {
                    int16_t s = static_cast<int16_t>(std::lround(v * 32767.0f));
                    if (SDL_AUDIO_ISUNSIGNED(format_)) {
                        // Unsigned formats have their silence at the middle: 0 becomes 32768 and
                        // -32767 becomes 1.
                        uint16_t u = static_cast<uint16_t>(s + 32768);
                        std::memcpy(out, &u, 2);
                    } else {
                        std::memcpy(out, &s, 2);
                    }
                } else if (bytes == 4) {
                    int32_t s = static_cast<int32_t>(std::lround(static_cast<double>(v) * 2147483647.0));
                    std::memcpy(out, &s, 4);
                } else {
                    int8_t s = static_cast<int8_t>(std::lround(v * 127.0f));
                    uint8_t u = SDL_AUDIO_ISUNSIGNED(format_) ? static_cast<uint8_t>(s + 128) : static_cast<uint8_t>(s);
                    *out = u;
                }
                out += bytes;
            }
        // The chunk points into clip.data without copying it, so that buffer must stay in place
        // until the chunk is freed.
        clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), static_cast<Uint32>(clip.data.size()));
    }
    synthMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Log::Info("sound: {} clips made in {:.0f} ms, {} Hz, {} channels", clips_.size(), synthMs_, rate_, channels_);
    return true;
}

void SoundBackend::Close(bool letOneShotsFinish, float maxWait) {
    if (!open_) return;
    if (letOneShotsFinish) {
        // Loops never end by themselves and would hold the wait below until maxWait runs out.
        for (size_t ch = 0; ch < loops_.size(); ++ch)
            if (loops_[ch]) Mix_HaltChannel(static_cast<int>(ch));
        const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(maxWait * 1000.0f);
        while (Mix_Playing(-1) > 0 && SDL_GetTicks() < until) SDL_Delay(10);
        // What the device still holds in its buffer should reach its output too.
        SDL_Delay(static_cast<Uint32>(2 * 1024 * 1000 / std::max(rate_, 1) + 20));
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    // Freeing the chunk leaves the samples alone, as they belong to clip.data; they go with
    // clips_.clear() afterwards.
    for (Clip& c : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    clips_.clear();
    channelOf_.clear();
    voiceOn_.clear();
    loops_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

int SoundBackend::Channel(uint32_t voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return -1;
    // The channel may have moved on to another voice since.
    return voiceOn_[static_cast<size_t>(it->second)] == voice ? it->second : -1;
}

void SoundBackend::Execute(const AudioCommand& c) {
    if (!open_) return;
    switch (c.kind) {
        case AudioCommand::Kind::Play: {
            if (c.clip < 0 || static_cast<size_t>(c.clip) >= clips_.size() || !clips_[static_cast<size_t>(c.clip)].chunk) return;
            Mix_Chunk* chunk = clips_[static_cast<size_t>(c.clip)].chunk;
            int ch = Mix_PlayChannel(-1, chunk, c.loop ? -1 : 0);
            if (ch < 0 && static_cast<int>(voiceOn_.size()) < kMaxChannels) {
                // Every channel busy: a battle at its loudest. Add some.
                int n = std::min(kMaxChannels, static_cast<int>(voiceOn_.size()) + 16);
                Mix_AllocateChannels(n);
                voiceOn_.resize(static_cast<size_t>(n), 0);
                loops_.resize(static_cast<size_t>(n), false);
                ch = Mix_PlayChannel(-1, chunk, c.loop ? -1 : 0);
            }
            if (ch < 0) return;   // still none free: this one-shot is dropped
            // Set on every play, because a channel keeps the volume of its previous sound; 0.5
            // gives 64 of 128.
            Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(c.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
            voiceOn_[static_cast<size_t>(ch)] = c.voice;
            loops_[static_cast<size_t>(ch)] = c.loop;
            channelOf_[c.voice] = ch;
            // A channel vouches for one voice only, so at most 96 entries survive this sweep.
            if (channelOf_.size() > 512)   // forget voices whose channels moved on
                for (auto it = channelOf_.begin(); it != channelOf_.end();)
                    it = voiceOn_[static_cast<size_t>(it->second)] != it->first ? channelOf_.erase(it) : std::next(it);
            break;
        }
        case AudioCommand::Kind::Stop: {
            int ch = Channel(c.voice);
            if (ch >= 0) {
                Mix_HaltChannel(ch);
                loops_[static_cast<size_t>(ch)] = false;
            }
            // voiceOn_ still names the voice, but without this entry Channel returns -1 for it.
            channelOf_.erase(c.voice);
            break;
        }
        case AudioCommand::Kind::Volume: {
            int ch = Channel(c.voice);
            if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(c.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
            break;
        }
    }
}

}  // namespace rh::desktop
