#pragma once
#include <QByteArray>
#include <QObject>
#include <QTimer>

// Serves one picture on the clipboard after the program that copied it has quit,
// as the PNG bytes the program served, and as nothing else (it offered PNG only):
// done as soon as another program owns the clipboard, or when lifetime is up, so
// nothing lingers.
class ClipboardKeeper : public QObject {
    Q_OBJECT
public:
    ClipboardKeeper(const QByteArray& png, int lifetime_ms, QObject* parent = nullptr);

signals:
    void done();

private:
    QTimer _lifetime;
};

// The keeper program: takes the PNG file named by its one argument (and removes
// it), then keeps it on the clipboard. Returns the exit status.
int run_clipboard_keeper(int& argc, char** argv);
