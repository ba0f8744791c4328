#pragma once
// One invisible sound player per window: a file name and the commands open, play and
// close (any case). Commands return at once; nothing waits for a sound.
#include <QString>
#include <memory>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    void setFileName(const QString &name) { m_fileName = name; }
    QString fileName() const { return m_fileName; }
    virtual void command(const QString &cmd) = 0;

private:
    QString m_fileName;
};

class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    virtual std::unique_ptr<SoundPlayer> createPlayer() = 0;
};

// Plays WAV effects and the MIDI title music (synthesized by FluidSynth) through SDL2_mixer
// on a worker thread, so loading a file never holds up the windows. Without an audio device
// it falls back to SDL's silent dummy driver.
class SdlSoundSystem : public SoundSystem {
public:
    // Now: the worker opens the audio device at once. Later: commands queue up until
    // start(), so that the program's first paint does not share the processor with opening
    // the device and loading the title music's soundfont.
    enum class Start { Now, Later };
    explicit SdlSoundSystem(Start when = Start::Now);
    ~SdlSoundSystem() override;
    std::unique_ptr<SoundPlayer> createPlayer() override;
    // Lets the worker open the audio device and run the queued commands (once; later calls
    // do nothing).
    void start();

    // Runs every queued command (starting the worker if need be); for tests and for an
    // orderly shutdown.
    void flush();
    // What the worker last reported for a player (empty when all went well).
    QString lastError() const;
    // How many effects are sounding right now (after running every queued command).
    int playingEffects();
    // After two seconds with nothing sounding and no music loaded the worker lets the audio
    // device go, and opens it again for the next sound. For tests: that step at once, and
    // whether the device is open (both after running every queued command).
    void letGoOfTheDeviceIfSilent();
    bool deviceOpen();

    struct Worker;

private:
    std::unique_ptr<Worker> m_worker;
};
