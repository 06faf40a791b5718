#include "core/network/api_constants.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zantiro"));
    QApplication::setOrganizationName(QStringLiteral("Zantiro"));
    QApplication::setApplicationVersion(QStringLiteral(ZANTIRO_VERSION));

    zantiro::ApiConstants::loadEnv();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zantiro"));
    window.setMinimumSize(1024, 700);
    window.resize(1280, 800);
    auto* placeholder = new QLabel(QStringLiteral("Zantiro — %1").arg(zantiro::ApiConstants::baseUrl()));
    placeholder->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(placeholder);
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.showMaximized();
    window.raise();
    window.activateWindow();
    return QApplication::exec();
}
