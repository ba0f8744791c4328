#pragma once
// The main window's middle: the play area (the title screen, then the working area that
// hosts the game's windows) at the largest scale that fits, keeping its proportions,
// centred on a night-blue surround.
#include <QWidget>

class QMdiArea;

class WorkArea : public QWidget {
    Q_OBJECT
public:
    explicit WorkArea(QWidget *parent);

    QMdiArea *area() const { return m_area; }
    // A panel shown over the play area (the title screen), scaled with it.
    void setCover(QWidget *cover);

    double escala() const { return m_escala; }
    // The play area, in this widget's coordinates.
    QRect playRect() const;
    // A fixed scale instead of the largest that fits (0: the largest that fits).
    void fijarEscala(double s);
    // Logical pixels kept free below the play area, for a bar not shown yet: the play area
    // keeps its size when the bar comes.
    void setReserva(int logicos);

    bool pintada() const { return m_pintada; }

signals:
    void escalaCambiada(double s);
    // The play area has been painted for the first time.
    void primeraPintura();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void acomodar();

    QMdiArea *m_area;
    QWidget *m_cover = nullptr;
    double m_escala = 1.0;
    double m_fija = 0.0;
    int m_reserva = 0;
    bool m_pintada = false;
};
