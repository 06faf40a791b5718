// The portal's lists that grow by pages: rows kept in blocks measure again when a row's text
// grows, when the list gets narrower or wider and when a page comes, so no row is left at the
// height it had, covering or leaving a gap before the next.
#include "core/theme/app_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace zantiro;
using namespace zantiro::b2b;

namespace {

const QString kLong = QStringLiteral(
    "Lait demi-écrémé UHT en bouteille d'un litre, carton de six, livré le lendemain avant midi "
    "partout dans le gouvernorat, reprise des cartons vides à la livraison suivante");

// Each row as tall as its text needs at its width, and below the one before it.
bool stacked(const QList<QLabel*>& rows, QWidget* content)
{
    int bottom = 0;
    for (QLabel* row : rows) {
        if (!row->isVisible() || row->height() < row->heightForWidth(row->width()))
            return false;
        const QRect shown(row->mapTo(content, QPoint(0, 0)), row->size());
        if (shown.top() < bottom)
            return false;
        bottom = shown.bottom() + 1;
    }
    return true;
}

} // namespace

class TestPortalPagedRows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }

    void rowsFollowWhatChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a row's text grows") << "text";
        QTest::newRow("the list narrows") << "narrower";
        QTest::newRow("the list widens") << "wider";
        QTest::newRow("a page comes") << "page";
        QTest::newRow("the list starts again") << "clear";
    }

    void rowsFollowWhatChanges()
    {
        QFETCH(QString, change);
        QScrollArea list;
        auto* progress = new QWidget;
        PagedRows* rows = setUpPagedList(&list, progress, 300, [] {});
        QList<QLabel*> labels;
        const auto addPage = [&] {
            for (int i = 0; i < PagedRows::kRowsPerBlock; ++i) {
                auto* label = new QLabel(QStringLiteral("Produit %1").arg(labels.size() + 1));
                label->setWordWrap(true);
                rows->append(label);
                labels.append(label);
            }
        };
        addPage();
        addPage();
        list.resize(520, 400);
        list.show();
        QWidget* content = list.widget();
        QTRY_VERIFY(stacked(labels, content));

        if (change == "text") {
            labels[3]->setText(kLong);
            labels[27]->setText(kLong + kLong);
        } else if (change == "narrower") {
            for (QLabel* label : std::as_const(labels))
                label->setText(kLong);
            QTRY_VERIFY(stacked(labels, content));
            list.resize(260, 400);
        } else if (change == "wider") {
            for (QLabel* label : std::as_const(labels))
                label->setText(kLong);
            QTRY_VERIFY(stacked(labels, content));
            list.resize(900, 400);
        } else if (change == "page") {
            addPage();
            labels.last()->setText(kLong);
        } else {
            rows->clear();
            labels.clear();
            addPage();
        }
        QTRY_VERIFY(stacked(labels, content));
        QCOMPARE(rows->count(), labels.size());
        // The column ends after the last row: nothing shown past it but the progress row.
        QVERIFY(labels.last()->mapTo(content, QPoint(0, labels.last()->height())).y() <= progress->y());
    }
};

QTEST_MAIN(TestPortalPagedRows)
#include "test_portal_paged_rows.moc"
