#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a session logging out, kill, Ctrl+C in a terminal)
// arrive as quit_requested on the event loop instead of ending the process at once,
// so the program can quit the way "Salir" does. One instance at a time.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quit_requested();

private:
    void _drain();

    QSocketNotifier* _notifier = nullptr;
};
