#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

// One line of the keys sheet: the keys, and what they do.
struct KeyLine {
    QString keys;
    QString does;
};

// Every key of the main window and the mark-up, in the order the sheet lists them;
// the tools' letters come from their presentation table.
QVector<KeyLine> key_lines();

// The small sheet of every key (F1, "Atajos de teclado"): it stays open beside the
// window while the user works, and Esc or its button closes it.
class KeysSheet : public QDialog {
    Q_OBJECT
public:
    explicit KeysSheet(QWidget* parent = nullptr);
};
