#pragma once
// The help window: requirements and the rules of both game modes in a scrolling text box.
// The player closes it with its close box, Esc or Ctrl+F4.
#include "platform/Form.h"

class GameContext;
class QPlainTextEdit;

class frmAyuda : public Form {
    Q_OBJECT
public:
    explicit frmAyuda(GameContext &ctx);
    void Form_Load() override;
    Frame frame() const override { return Frame::ToolSizable; }

    // The help text, its lines joined by CR LF.
    static QString helpText();

    QPlainTextEdit *txtAyuda;
};
