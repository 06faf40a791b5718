// The floor the app's start is read against: a bare Qt Widgets main window with a form, linked like
// the app (Widgets and Network), shown maximised as the app's window is.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QNetworkAccessManager nam;
    QMainWindow window;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->addWidget(new QLabel(QStringLiteral("Connexion")));
    column->addWidget(new QLineEdit);
    column->addWidget(new QLineEdit);
    column->addWidget(new QPushButton(QStringLiteral("SE CONNECTER")));
    window.setCentralWidget(form);
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1280, 800);
    window.showMaximized();
    return QApplication::exec();
}
