#include "platform/Sound.h"
#include "platform/Paths.h"
#include "platform/Biblioteca.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <malloc.h>

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {
const char *kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The mixer runs at 22050 Hz: the title tune synthesized with this sound font has next to
// nothing above 11 kHz (under a thousandth of its energy), nor have the effects but the
// applause (2 %), and synthesizing the tune takes half the processor it takes at 44100 Hz
// (the title screen plays it while idle).
constexpr int kRate = 22050;
// Buffers of 1024 samples (46 ms): the mixer wakes about 22 times a second, and a sound
// still starts well within a blink of the click that asks for it.
constexpr int kSamples = 1024;
constexpr std::chrono::seconds kQuietTime{2};  // silence after which the device is let go

// SDL2 and SDL2_mixer, with the sixty libraries they bring (sound servers, decoders,
// FluidSynth), are loaded by the first sound thread that starts, not by the program's
// loader: the title screen is painted before any of them is mapped. They stay loaded
// until the program ends.
#define TRIBULON_SDL_FUNCTIONS(F) \
    F(SDL_SetHint) F(SDL_InitSubSystem) F(SDL_QuitSubSystem) F(SDL_setenv) F(SDL_GetError) \
    F(Mix_Quit) F(Mix_OpenAudio) F(Mix_CloseAudio) F(Mix_QuerySpec) F(Mix_HookMusic) \
    F(Mix_LoadWAV) F(Mix_FreeChunk) F(Mix_PlayChannel) F(Mix_HaltChannel) F(Mix_Playing) \
    F(Mix_GetChunk)

// FluidSynth, which SDL2_mixer brings: the title music is synthesized by a synthesizer of
// our own rather than the mixer's, which loads every sample of the soundfont (6 MB of
// samples, twice that in all). Ours loads the samples of the instruments the tune plays
// only, as it selects them.
struct fluid_settings_t;
struct fluid_synth_t;
struct fluid_player_t;
#define TRIBULON_FLUID_FUNCTIONS(F) \
    F(new_fluid_settings, fluid_settings_t *) \
    F(delete_fluid_settings, void, fluid_settings_t *) \
    F(fluid_settings_setnum, int, fluid_settings_t *, const char *, double) \
    F(fluid_settings_setint, int, fluid_settings_t *, const char *, int) \
    F(new_fluid_synth, fluid_synth_t *, fluid_settings_t *) \
    F(delete_fluid_synth, void, fluid_synth_t *) \
    F(fluid_synth_sfload, int, fluid_synth_t *, const char *, int) \
    F(fluid_synth_system_reset, int, fluid_synth_t *) \
    F(fluid_synth_write_s16, int, fluid_synth_t *, int, void *, int, int, void *, int, int) \
    F(new_fluid_player, fluid_player_t *, fluid_synth_t *) \
    F(delete_fluid_player, void, fluid_player_t *) \
    F(fluid_player_add, int, fluid_player_t *, const char *) \
    F(fluid_player_play, int, fluid_player_t *)

struct SdlLibrary {
#define TRIBULON_SDL_POINTER(name) decltype(&::name) name = nullptr;
    TRIBULON_SDL_FUNCTIONS(TRIBULON_SDL_POINTER)
#undef TRIBULON_SDL_POINTER
#define TRIBULON_FLUID_POINTER(name, result, ...) result (*name)(__VA_ARGS__) = nullptr;
    TRIBULON_FLUID_FUNCTIONS(TRIBULON_FLUID_POINTER)
#undef TRIBULON_FLUID_POINTER
    QString problem;  // why the library cannot be used; empty when it can
    QString noSynth;  // why MIDI music cannot be played; empty when it can
};

const SdlLibrary &sdlLibrary()
{
    static const SdlLibrary library = [] {
        SdlLibrary l;
        // The mixer's handle finds SDL's own functions too (its dependency).
        void *mixer = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!mixer) {
            l.problem = QString::fromLocal8Bit(::dlerror());
            return l;
        }
#define TRIBULON_SDL_FIND(name) buscarFuncion(mixer, l.name, #name, "SDL2_mixer", l.problem);
        TRIBULON_SDL_FUNCTIONS(TRIBULON_SDL_FIND)
#undef TRIBULON_SDL_FIND
        // Already loaded with the mixer, which needs it.
        void *fluid = ::dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!fluid) {
            l.noSynth = QString::fromLocal8Bit(::dlerror());
            return l;
        }
#define TRIBULON_FLUID_FIND(name, ...) buscarFuncion(fluid, l.name, #name, "FluidSynth", l.noSynth);
        TRIBULON_FLUID_FUNCTIONS(TRIBULON_FLUID_FIND)
#undef TRIBULON_FLUID_FIND
        return l;
    }();
    return library;
}
#undef TRIBULON_SDL_FUNCTIONS
#undef TRIBULON_FLUID_FUNCTIONS

// A MIDI tune on a synthesizer of its own, fed to the mixer as its music.
struct Midi {
    const SdlLibrary *api = nullptr;
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    QByteArray file;
    int channels = 2;
    std::vector<qint16> stereo;  // for a device of other than two channels

    ~Midi()
    {
        if (player)
            api->delete_fluid_player(player);
        if (synth)
            api->delete_fluid_synth(synth);
        if (settings)
            api->delete_fluid_settings(settings);
    }

    // On the audio device's thread, with the mixer's lock held.
    static void fill(void *self, Uint8 *stream, int bytes)
    {
        auto *m = static_cast<Midi *>(self);
        const int frames = bytes / int(sizeof(qint16)) / m->channels;
        auto *out = reinterpret_cast<qint16 *>(stream);
        if (m->channels == 2) {
            m->api->fluid_synth_write_s16(m->synth, frames, out, 0, 2, out, 1, 2);
            return;
        }
        m->stereo.resize(size_t(frames) * 2);
        qint16 *lr = m->stereo.data();
        m->api->fluid_synth_write_s16(m->synth, frames, lr, 0, 2, lr, 1, 2);
        for (int i = 0; i < frames; ++i) {
            qint16 *frame = out + i * m->channels;
            if (m->channels == 1) {
                frame[0] = qint16((lr[2 * i] + lr[2 * i + 1]) / 2);
            } else {
                std::fill(frame, frame + m->channels, qint16(0));
                frame[0] = lr[2 * i];
                frame[1] = lr[2 * i + 1];
            }
        }
    }
};

struct Loaded {
    Mix_Chunk *chunk = nullptr;
    std::shared_ptr<Midi> midi;  // music
    int channel = -1;
};
} // namespace

// All SDL calls happen on this one thread, in the order the windows sent them.
struct SdlSoundSystem::Worker {
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool started = false;
    bool stopping = false;
    bool audioOpen = false;   // sound works: the library loaded and a device opened once
    bool deviceOpen = false;  // the device is open now (it is let go in long silences)
    QString lastError;
    std::map<int, Loaded> players;  // touched only on the worker thread
    std::vector<Loaded> finishing;  // effects of players that went away, left to play out
    int nextId = 1;
    const SdlLibrary *api = nullptr;  // set once the sound thread has loaded SDL
    Midi *hooked = nullptr;  // the tune the mixer plays as its music

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void run()
    {
        bool opening;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return started || stopping; });
            opening = started;
        }
        if (opening)
            openAudio();
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                busy = false;
                idle.notify_all();
                const auto ready = [&] { return stopping || !queue.empty(); };
                if (deviceOpen && !wake.wait_for(lock, kQuietTime, ready)) {
                    lock.unlock();
                    letGoIfSilent();
                    continue;
                }
                wake.wait(lock, ready);
                if (queue.empty() && stopping)
                    break;
                job = std::move(queue.front());
                queue.pop_front();
                busy = true;
            }
            job();
            sweepFinished();
        }
        for (auto &[id, l] : players)
            release(l);
        players.clear();
        for (Loaded &l : finishing)
            release(l);
        finishing.clear();
        if (deviceOpen)
            api->Mix_CloseAudio();
        if (audioOpen)
            api->Mix_Quit();
        if (api)
            api->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void openAudio()
    {
        const SdlLibrary &library = sdlLibrary();
        if (!library.problem.isEmpty()) {
            setError(QStringLiteral("audio: %1").arg(library.problem));
            return;
        }
        api = &library;
        api->SDL_SetHint(SDL_HINT_APP_NAME, "Tribulon");
        // SIGTERM and SIGINT belong to the program, which ends on them; SDL would take them over.
        api->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        auto tryOpen = [this] {
            if (api->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                return false;
            if (api->Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kSamples) != 0) {
                api->SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return false;
            }
            return true;
        };
        audioOpen = tryOpen();
        if (!audioOpen) {
            // No sound card or sound server: keep the same timing in silence.
            api->SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            audioOpen = tryOpen();
        }
        deviceOpen = audioOpen;
        if (!audioOpen) {
            setError(QStringLiteral("audio: %1").arg(QString::fromUtf8(api->SDL_GetError())));
            return;
        }
    }

    // The tune's synthesizer: the soundfont is read, but the samples of an instrument are
    // loaded only once the tune selects it. Null (and the reason reported) when it cannot be.
    std::shared_ptr<Midi> loadMidi(const QString &file)
    {
        QString problem = api->noSynth;
        if (problem.isEmpty() && !QFileInfo::exists(QString::fromLatin1(kSoundFont)))
            problem = QStringLiteral("falta %1").arg(QLatin1String(kSoundFont));
        if (problem.isEmpty() && !QFileInfo(file).isFile())
            problem = QStringLiteral("no se encuentra el archivo");
        if (!problem.isEmpty()) {
            setError(QStringLiteral("%1: %2").arg(file, problem));
            return {};
        }
        auto m = std::make_shared<Midi>();
        m->api = api;
        m->file = QFile::encodeName(file);
        int rate = kRate;
        Uint16 format = AUDIO_S16SYS;
        api->Mix_QuerySpec(&rate, &format, &m->channels);
        m->channels = std::max(1, m->channels);
        m->settings = api->new_fluid_settings();
        if (m->settings) {
            api->fluid_settings_setnum(m->settings, "synth.sample-rate", double(rate));
            api->fluid_settings_setint(m->settings, "synth.dynamic-sample-loading", 1);
            api->fluid_settings_setint(m->settings, "synth.lock-memory", 0);
            m->synth = api->new_fluid_synth(m->settings);
        }
        if (!m->synth || api->fluid_synth_sfload(m->synth, kSoundFont, 1) < 0) {
            setError(QStringLiteral("%1: FluidSynth no pudo cargar %2").arg(file, QLatin1String(kSoundFont)));
            return {};
        }
        return m;
    }

    // Plays the tune from its start as the mixer's music.
    bool playMidi(Midi &m)
    {
        if (hooked)
            api->Mix_HookMusic(nullptr, nullptr);  // the device's thread no longer reads it
        hooked = nullptr;
        if (m.player)
            api->delete_fluid_player(m.player);
        api->fluid_synth_system_reset(m.synth);
        m.player = api->new_fluid_player(m.synth);
        if (!m.player || api->fluid_player_add(m.player, m.file.constData()) != 0 || api->fluid_player_play(m.player) != 0) {
            setError(QStringLiteral("%1: FluidSynth no pudo tocarlo").arg(QString::fromLocal8Bit(m.file)));
            return false;
        }
        api->Mix_HookMusic(&Midi::fill, &m);
        hooked = &m;
        return true;
    }

    bool openDevice()
    {
        if (!deviceOpen && api->Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kSamples) == 0)
            deviceOpen = true;
        else if (!deviceOpen)
            setError(QStringLiteral("audio: %1").arg(QString::fromUtf8(api->SDL_GetError())));
        return deviceOpen;
    }

    // An open device keeps the sound thread (and a sound server) busy mixing silence. After
    // a quiet spell with nothing sounding and no music loaded, it is let go; the next sound
    // opens it again (loaded effects stay loaded). Music keeps it: the tune is fed to the
    // open device.
    void letGoIfSilent()
    {
        if (!deviceOpen || api->Mix_Playing(-1) > 0)
            return;
        for (const auto &[id, l] : players)
            if (l.midi)
                return;
        for (Loaded &l : finishing)
            release(l);  // all played out: nothing sounds
        finishing.clear();
        api->Mix_CloseAudio();
        deviceOpen = false;
    }

    void setError(const QString &e)
    {
        std::lock_guard lock(mutex);
        lastError = e;
    }

    void release(Loaded &l)
    {
        if (l.midi) {
            if (hooked == l.midi.get()) {
                api->Mix_HookMusic(nullptr, nullptr);
                hooked = nullptr;
            }
            l.midi.reset();
            // The synthesizer's thousands of small blocks go back to the system, not only
            // to the allocator: the music switched off leaves no soundfont behind.
            ::malloc_trim(0);
        }
        if (l.chunk) {
            // Channels exist only while the device is open.
            if (deviceOpen && l.channel >= 0 && api->Mix_GetChunk(l.channel) == l.chunk)
                api->Mix_HaltChannel(l.channel);
            api->Mix_FreeChunk(l.chunk);
        }
        l = Loaded{};
    }

    // A player went away (its window closed): an effect still playing plays to its end,
    // as a sound started by a window is never stopped by the window closing; music stops.
    void detach(int id)
    {
        auto it = players.find(id);
        if (it == players.end())
            return;
        Loaded l = it->second;
        players.erase(it);
        if (deviceOpen && l.chunk && l.channel >= 0 && api->Mix_Playing(l.channel) && api->Mix_GetChunk(l.channel) == l.chunk)
            finishing.push_back(l);
        else
            release(l);
    }

    void sweepFinished()
    {
        for (auto it = finishing.begin(); it != finishing.end();) {
            if (api->Mix_Playing(it->channel) && api->Mix_GetChunk(it->channel) == it->chunk) {
                ++it;
            } else {
                release(*it);
                it = finishing.erase(it);
            }
        }
    }

    void execute(int id, const QString &file, const QString &cmd)
    {
        if (!audioOpen)
            return;
        const QString c = cmd.trimmed().toLower();
        Loaded &l = players[id];
        if (c == QLatin1String("open")) {
            if (l.chunk || l.midi)
                return;  // already open: a second open changes nothing
            if (!openDevice())
                return;
            const QByteArray path = QFile::encodeName(file);
            if (file.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive)) {
                l.midi = loadMidi(file);
                // What reading the soundfont left behind goes back to the system.
                ::malloc_trim(0);
            } else {
                l.chunk = api->Mix_LoadWAV(path.constData());
                if (!l.chunk)
                    setError(QStringLiteral("%1: %2").arg(file, QString::fromUtf8(api->SDL_GetError())));
            }
        } else if (c == QLatin1String("play")) {
            if ((l.midi || l.chunk) && !openDevice())
                return;
            if (l.midi) {
                playMidi(*l.midi);
            } else if (l.chunk) {
                l.channel = api->Mix_PlayChannel(-1, l.chunk, 0);
                if (l.channel < 0)
                    setError(QString::fromUtf8(api->SDL_GetError()));
            }
        } else if (c == QLatin1String("close")) {
            release(l);
        }
    }
};

namespace {
class SdlPlayer : public SoundPlayer {
public:
    SdlPlayer(SdlSoundSystem::Worker &w, int id) : m_worker(w), m_id(id) {}
    ~SdlPlayer() override
    {
        auto *w = &m_worker;
        const int id = m_id;
        m_worker.post([w, id] { w->detach(id); });
    }
    void command(const QString &cmd) override
    {
        const int id = m_id;
        const QString file = paths::resolve(fileName());
        auto *w = &m_worker;
        m_worker.post([w, id, file, cmd] { w->execute(id, file, cmd); });
    }

private:
    SdlSoundSystem::Worker &m_worker;
    int m_id;
};
} // namespace

SdlSoundSystem::SdlSoundSystem(Start when)
    : m_worker(std::make_unique<Worker>())
{
    m_worker->started = (when == Start::Now);
    m_worker->thread = std::thread([w = m_worker.get()] { w->run(); });
}

void SdlSoundSystem::start()
{
    {
        std::lock_guard lock(m_worker->mutex);
        if (m_worker->started)
            return;
        m_worker->started = true;
    }
    m_worker->wake.notify_all();
}

SdlSoundSystem::~SdlSoundSystem()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->stopping = true;
    }
    m_worker->wake.notify_one();
    m_worker->thread.join();
}

std::unique_ptr<SoundPlayer> SdlSoundSystem::createPlayer()
{
    std::lock_guard lock(m_worker->mutex);
    return std::make_unique<SdlPlayer>(*m_worker, m_worker->nextId++);
}

void SdlSoundSystem::flush()
{
    start();
    std::unique_lock lock(m_worker->mutex);
    m_worker->idle.wait(lock, [&] { return m_worker->queue.empty() && !m_worker->busy; });
}

int SdlSoundSystem::playingEffects()
{
    auto result = std::make_shared<std::atomic<int>>(0);
    auto *w = m_worker.get();
    w->post([w, result] { *result = w->deviceOpen ? w->api->Mix_Playing(-1) : 0; });
    flush();
    return *result;
}

void SdlSoundSystem::letGoOfTheDeviceIfSilent()
{
    auto *w = m_worker.get();
    w->post([w] { w->letGoIfSilent(); });
    flush();
}

bool SdlSoundSystem::deviceOpen()
{
    auto result = std::make_shared<std::atomic<bool>>(false);
    auto *w = m_worker.get();
    w->post([w, result] { *result = w->deviceOpen; });
    flush();
    return *result;
}

QString SdlSoundSystem::lastError() const
{
    std::lock_guard lock(m_worker->mutex);
    return m_worker->lastError;
}

