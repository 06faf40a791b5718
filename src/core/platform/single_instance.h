#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace zantiro {

// One app per profile. Every window of a profile reads and writes the same session (its token and
// its company), so a second window signing in would put its user under the first one's name: a
// start on a profile already open hands over to the app running there, which comes to the front,
// and ends. The profile is held by a lock on a file in its folder (a crashed app's lock ends with
// it) and the running app listens on a local socket named after that folder, open to the same
// user only: on Unix in the user's own runtime folder (else the profile's), where no other user
// can put a listener first, and one found there that is not the user's is refused.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString profileFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        ours, // this process is the profile's app
        handedOver, // the profile's app runs elsewhere and was asked to come to the front
        unanswered, // the profile's app runs elsewhere but did not answer (stuck, or not the user's)
        unchecked, // the folder takes no lock: this process runs, unguarded
    };
    Claim claim();

    // The socket's name for a profile folder: the same folder, the same name. On Unix a path in
    // the user's runtime folder or the profile; empty when neither holds a socket.
    static QString serverName(const QString& profileFolder);
    // What a start that found the profile's app unanswering tells the user.
    static QString unansweredWords();

Q_SIGNALS:
    // Another start on this profile asked for the window.
    void activationRequested();

private:
    bool askTheRunningOne() const;
    void listen();

    QString m_folder;
#ifdef Q_OS_UNIX
    int m_lockFd = -1;
#else
    std::unique_ptr<QLockFile> m_lock;
#endif
    QLocalServer* m_server = nullptr;
};

} // namespace zantiro
