#pragma once
// A child window of the main window, hosted in a QMdiSubWindow, with the life cycle the
// game relies on: showing loads a window once and brings it to the front afterwards;
// unloading a closed window does nothing; unloading stops its timers at once and
// releases it later, never inside one of its own handlers.
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class WindowHost;

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(WindowHost &host);

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Called when the player closes the window from its frame; unloads by default.
    virtual void Form_QueryUnload();
    // Called while the window is being unloaded, after its timers have stopped.
    virtual void Form_Unload() {}

    // Frame decorations: the title bar buttons the window offers.
    enum class Frame { Sizable, FixedWithClose, FixedNoClose, ToolNoClose, ToolSizable };
    virtual Frame frame() const { return Frame::FixedWithClose; }

    // Geometry in logical pixels of the main window's working area (the play area's
    // scale applies).
    void moveTo(int x, int y);
    void setClientSize(int w, int h);
    void setOuterSize(int w, int h);
    QPoint position() const;
    // The window's height with its frame, in logical pixels.
    int outerHeight() const;

    // Enables or disables the window as a whole.
    void setWindowEnabled(bool on);
    bool isWindowEnabled() const;

    bool isLoaded() const { return m_sub != nullptr && !m_unloading; }
    QMdiSubWindow *subWindow() const { return m_sub; }
    WindowHost &host() const { return m_host; }

private:
    friend class WindowHost;
    // Lays the window and its controls out at the host's scale.
    void aplicarEscala();
    void aplicarTamano();

    WindowHost &m_host;
    QMdiSubWindow *m_sub = nullptr;
    bool m_unloading = false;
    QSize m_client;  // the logical size asked for, of the client or with the frame
    QSize m_outer;
};

class WindowHost : public QObject {
    Q_OBJECT
public:
    explicit WindowHost(QMdiArea *area);
    ~WindowHost() override;

    QMdiArea *area() const { return m_area; }

    // The play area's scale: every window is laid out at it, and laid out again when it
    // changes. `base` is the font a window takes when it sets none, at scale 1.
    double escala() const { return m_escala; }
    const QFont &fuenteBase() const { return m_fuenteBase; }
    void setEscala(double s, const QFont &base);

    template <class W> W *find() const
    {
        auto it = m_forms.find(std::type_index(typeid(W)));
        return it == m_forms.end() ? nullptr : static_cast<W *>(it->second.data());
    }
    // Loads the window if needed (without showing it) and returns it.
    template <class W, class Make> W *load(Make make)
    {
        if (W *w = find<W>())
            return w;
        W *w = make();
        attach(std::type_index(typeid(W)), w);
        return w;
    }
    // Loads the window if needed, shows it and brings it to the front.
    template <class W, class Make> W *show(Make make)
    {
        W *w = load<W>(make);
        present(w);
        return w;
    }
    template <class W> void unload() { unload(find<W>()); }
    void unload(Form *form);

private:
    void attach(std::type_index type, Form *form);
    void present(Form *form);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onActivated(QMdiSubWindow *sub);
    void reap();

    QMdiArea *m_area;
    double m_escala = 1.0;
    QFont m_fuenteBase;
    std::map<std::type_index, QPointer<Form>> m_forms;
    QPointer<QMdiSubWindow> m_lastActive;
    std::vector<QPointer<QMdiSubWindow>> m_graveyard;
};
