#include "core/theme/material_icons.h"
#include "support/test_output.h"

#include <QDir>
#include <QTest>

using namespace zantiro;

// The glyphs are listed one by one in the resource file: a file added to the folder but not to the
// list is drawn as the fallback circle, with no error anywhere.
class TestMaterialIcons : public QObject {
    Q_OBJECT

private slots:
    void everyBundledGlyphIsInTheResource()
    {
        const QDir folder(test::sourcePath(QStringLiteral("assets/icons/material")));
        const QStringList files = folder.entryList({ QStringLiteral("*.svg") }, QDir::Files);
        QVERIFY(!files.isEmpty());
        QStringList missing;
        for (const QString& file : files) {
            const QString name = file.chopped(4);
            if (!MaterialIcons::has(name))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }

    void anUnknownNameIsNotFound() { QVERIFY(!MaterialIcons::has(QStringLiteral("no_such_glyph"))); }
};

QTEST_GUILESS_MAIN(TestMaterialIcons)
#include "test_material_icons.moc"
