#pragma once
// "Preguntas": the sets of questions the board draws from, the game's own and the player's
// packs, each with its categories and questions counted and a tick "en juego". The player
// adds a pack (checked, copied into Paquetes/ and listed), removes one, saves the template
// of a pack and forgets the questions asked. What the check found in a pack (the rows left
// out and why) shows below the list.
#include "data/Paquetes.h"
#include "platform/Form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

class Dialogs;
class FileChooser;

class frmPaquetes : public Form {
    Q_OBJECT
public:
    frmPaquetes(WindowHost &host, Paquetes &paquetes, Dialogs &dialogs, FileChooser &archivos);
    ~frmPaquetes() override;
    void Form_Load() override;

    void cmdAgregar_Click();
    void cmdQuitar_Click();
    void cmdPlantilla_Click();
    void cmdOlvidar_Click();
    void cmdCerrar_Click();
    void lstConjuntos_ItemChanged(QTreeWidgetItem *item, int column);
    void lstConjuntos_CurrentItemChanged();

    // The columns of the list.
    enum Columna { ColConjunto, ColOrigen, ColCategorias, ColPreguntas, ColFuera };

    QLabel *lblConjuntos;
    QTreeWidget *lstConjuntos;  // a set per row, its key in the first column's Qt::UserRole
    QPushButton *cmdAgregar;
    QPushButton *cmdQuitar;
    QPushButton *cmdPlantilla;
    QPushButton *cmdOlvidar;
    QLabel *lblEstado;     // what the last step did
    QLabel *lblProblemas;  // whose rows the box below shows, and how many were left out
    QPlainTextEdit *txtProblemas;
    QPushButton *cmdCerrar;

private:
    // Lists the sets again and selects the one with key `clave` (the first when none).
    void llenar(const QString &clave = QString());
    void mostrarProblemas(const QString &nombre, const paquete::Lectura *lectura);
    // A note when the sets in play give the board fewer categories than it shows.
    QString notaDeCategorias();
    const ConjuntoDePreguntas *elegido() const;

    Paquetes &m_paquetes;
    Dialogs &m_dialogs;
    FileChooser &m_archivos;
    std::vector<ConjuntoDePreguntas> m_conjuntos;  // as listed
    bool m_llenando = false;
};
