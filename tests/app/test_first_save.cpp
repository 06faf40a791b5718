/*
 * Checks when preferences held back at the start reach the disk: after the window's first frame if
 * it is still to be drawn, or within the call if the window is already on screen. A small window
 * records at its first paint whether the file exists.
 */
#include "app/first_save.h"
#include "core/platform/preferences.h"

#include <QFileInfo>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <optional>

using namespace zantiro;

namespace {

// Notes, at its first paint, whether the preferences file was already written.
class Window final : public QWidget {
public:
    explicit Window(QString file)
        : m_file(std::move(file))
    {
    }
    std::optional<bool> fileAtFirstPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Later paints must not overwrite the answer, since the file may exist by then.
        if (!fileAtFirstPaint)
            fileAtFirstPaint = QFileInfo::exists(m_file);
    }

private:
    QString m_file;
};

} // namespace

class TestFirstSave : public QObject {
    Q_OBJECT

private slots:
    void heldWritesWaitForTheFirstFrame();
    void aWindowAlreadyDrawnWritesAtOnce();
};

void TestFirstSave::heldWritesWaitForTheFirstFrame()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    JsonFilePreferences prefs(path);
    // Held before the value is set, so that setString does not write the file ahead of the window.
    prefs.holdWrites();
    prefs.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("d-1"));
    Window window(path);
    window.resize(200, 100);
    window.show();
    writeHeldAfterFirstFrame(window, prefs);
    QTRY_VERIFY(QFileInfo::exists(path));
    // An empty optional differs from false, so this also fails if the window was not painted.
    QCOMPARE(window.fileAtFirstPaint, std::optional<bool>(false));
    // A second object reads the file afresh, which shows that the value itself was saved.
    QCOMPARE(JsonFilePreferences(path).getString(QStringLiteral("pos.device_uuid")),
        std::optional<QString>(QStringLiteral("d-1")));
}

void TestFirstSave::aWindowAlreadyDrawnWritesAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    Window window(path);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    JsonFilePreferences prefs(path);
    prefs.holdWrites();
    prefs.setString(QStringLiteral("pos.device_uuid"), QStringLiteral("d-1"));
    writeHeldAfterFirstFrame(window, prefs);
    // No event loop runs between the call and this check, so a delayed write would fail it.
    QVERIFY(QFileInfo::exists(path));
}

QTEST_MAIN(TestFirstSave)
#include "test_first_save.moc"
