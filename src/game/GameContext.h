#pragma once
// What every window reaches: the window registry of the main window, the character
// pictures (and their background "fondo"), a sound player of its own and the files below
// the program folder. Nothing else: windows draw and forward what their player does; the
// mode's controller decides what follows.
#include "data/PictureList.h"
#include "platform/Form.h"

#include <QString>
#include <memory>

class SoundPlayer;
class SoundSystem;

class GameContext {
public:
    GameContext(WindowHost &host, SoundSystem &sound, QString programFolder);
    ~GameContext();
    GameContext(const GameContext &) = delete;
    GameContext &operator=(const GameContext &) = delete;

    // The window registry: every child window is reached through these.
    template <class W> W *show() { return host().show<W>([this] { return new W(*this); }); }
    template <class W> W *load() { return host().load<W>([this] { return new W(*this); }); }
    template <class W> W *find() const { return host().find<W>(); }
    template <class W> void unload() { host().unload<W>(); }
    WindowHost &host() const { return m_host; }

    // The character pictures, shared by every window that shows a player; made once, on
    // first use.
    const PictureList &imlPersonajes();
    std::unique_ptr<SoundPlayer> newSoundPlayer() const;
    // The program folder followed by a path written as the windows write it.
    QString programFile(const QString &relative) const { return m_programFolder + relative; }

private:
    WindowHost &m_host;
    SoundSystem &m_sound;
    QString m_programFolder;
    std::unique_ptr<PictureList> m_imlPersonajes;
};
