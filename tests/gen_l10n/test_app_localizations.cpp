/*
 * Checks the catalogues of interface texts in French, English, Arabic and Tunisian Arabic, and the
 * functions that pick one of them for a QLocale. The wording tests go from a locale name through
 * catalogue() to a shared instance, then read its raw table or call a getter on it. The list of
 * entries comes from the enum's meta-object, so a new entry is tested as soon as it is declared.
 * French is the reference for placeholders. The tests of locale choice bypass catalogue() and call
 * the library's own functions.
 */
#include "gen_l10n/app_localizations.h"
#include "gen_l10n/app_localizations_ar.h"
#include "gen_l10n/app_localizations_ar_tn.h"
#include "gen_l10n/app_localizations_en.h"
#include "gen_l10n/app_localizations_fr.h"

#include <QLocale>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace zantiro;

using Entry = AppLocalizations::Entry;
using Getter = std::function<QString(const AppLocalizations&)>;
// Registers the function type so that a data table can hold it as a column. A Getter wraps a
// member function pointer as well as a lambda, and both are called with the catalogue as argument.
Q_DECLARE_METATYPE(Getter)

namespace {

// The catalogues are built on the first call and live until the program ends, so the reference
// stays valid. A name that is not listed gives French, so a misspelt locale in a data row would be
// tested against the French texts.
const AppLocalizations& catalogue(const QString& localeName)
{
    static const AppLocalizationsFr fr;
    static const AppLocalizationsEn en;
    static const AppLocalizationsAr ar;
    static const AppLocalizationsArTn arTn;
    if (localeName == u"en")
        return en;
    if (localeName == u"ar")
        return ar;
    if (localeName == u"ar_TN")
        return arTn;
    return fr;
}

// French must stay first: insertedValuesMatchFrench_data skips the reference with mid(1).
const QStringList allLocaleNames { QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("ar"),
    QStringLiteral("ar_TN") };

QList<Entry> allEntries()
{
    const QMetaEnum meta = QMetaEnum::fromType<Entry>();
    QList<Entry> result;
    // The index is only the position of the key. The value comes from meta.value(i), so the enum
    // may have gaps in its numbering.
    for (int i = 0; i < meta.keyCount(); ++i)
        result.append(static_cast<Entry>(meta.value(i)));
    return result;
}

QString entryName(Entry entry)
{
    return QString::fromLatin1(QMetaEnum::fromType<Entry>().valueToKey(static_cast<int>(entry)));
}

QSet<QString> placeholders(const QString& text)
{
    // Names are letters only, so {name1} or {first_name} would not be found. The result is a set:
    // "{a} / {b} / {a}" gives {a} and {b}, and neither order nor repetition counts, as a
    // translation may reorder its values.
    static const QRegularExpression pattern(QStringLiteral("\\{[A-Za-z]+\\}"));
    QSet<QString> result;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        result.insert(it.next().captured());
    return result;
}

// A catalogue that forgot every entry but one.
class PartialCatalogue final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("xx"); }
    const Entries& entries() const override
    {
        // The table is static because entries() returns a reference, which would dangle with a
        // local one.
        static const Entries table { { Entry::search, QStringLiteral("Find") } };
        return table;
    }
};

} // namespace

class TstAppLocalizations : public QObject {
    Q_OBJECT

private slots:
    void everyEntryHasAText_data();
    void everyEntryHasAText();
    void insertedValuesMatchFrench_data();
    void insertedValuesMatchFrench();
    void texts_data();
    void texts();
    void missingEntryShowsItsName();
    void arabicAndDirection_data();
    void arabicAndDirection();
    void supportedLocalesInOrder();
    void isSupportedLocale_data();
    void isSupportedLocale();
    void catalogueForLocale_data();
    void catalogueForLocale();
    void lookupRejectsUnsupportedLanguage();
};

void TstAppLocalizations::everyEntryHasAText_data()
{
    QTest::addColumn<QString>("locale");
    for (const QString& name : allLocaleNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TstAppLocalizations::everyEntryHasAText()
{
    QFETCH(QString, locale);
    // Reads the raw table and not the getters, because a getter shows the entry's name for a gap
    // and would hide it. The Tunisian table must therefore be complete too, inherited texts
    // included.
    const AppLocalizations::Entries& table = catalogue(locale).entries();
    const QList<Entry> entries = allEntries();
    for (const Entry entry : entries) {
        QVERIFY2(table.contains(entry), qPrintable(entryName(entry) + u" is missing"));
        QVERIFY2(!table.value(entry).trimmed().isEmpty(), qPrintable(entryName(entry) + u" is empty"));
    }
    // Each enum entry was found above, so equal sizes leave no room for a key outside the enum.
    QCOMPARE(table.size(), entries.size());
}

void TstAppLocalizations::insertedValuesMatchFrench_data()
{
    QTest::addColumn<QString>("locale");
    for (const QString& name : allLocaleNames.mid(1))
        QTest::newRow(qPrintable(name)) << name;
}

void TstAppLocalizations::insertedValuesMatchFrench()
{
    QFETCH(QString, locale);
    const AppLocalizations& french = catalogue(QStringLiteral("fr"));
    const AppLocalizations& other = catalogue(locale);
    for (const Entry entry : allEntries()) {
        // A placeholder missing or misspelt in a translation would lose the value or show the
        // braces to the user, so the two sets must be equal, not just overlap.
        QVERIFY2(placeholders(other.text(entry)) == placeholders(french.text(entry)),
            qPrintable(entryName(entry)));
    }
}

void TstAppLocalizations::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("expected");

    // The Getter parameter converts member pointers and lambdas before they reach the stream.
    // QTest compares the type of each cell with its column, so a bare lambda would not fit.
    const auto row = [](const char* name, const QString& locale, Getter getter, const QString& expected) {
        QTest::newRow(name) << locale << getter << expected;
    };
    const Getter identifier = &AppLocalizations::identifier;
    row("identifier fr", QStringLiteral("fr"), identifier, QStringLiteral("Identifiant"));
    row("identifier en", QStringLiteral("en"), identifier, QStringLiteral("Email ID"));
    row("identifier ar", QStringLiteral("ar"), identifier, QStringLiteral("البريد الإلكتروني"));
    // The Tunisian catalogue has its own text here, while expectedWealth below has none and must
    // give the Arabic one.
    row("identifier ar_TN own", QStringLiteral("ar_TN"), identifier, QStringLiteral("الإيميل"));

    const Getter expectedWealth = &AppLocalizations::expectedWealth;
    row("expectedWealth fr", QStringLiteral("fr"), expectedWealth, QStringLiteral("Richesse attendue"));
    row("expectedWealth en", QStringLiteral("en"), expectedWealth, QStringLiteral("Expected wealth"));
    row("expectedWealth ar", QStringLiteral("ar"), expectedWealth, QStringLiteral("الثروة المتوقعة"));
    row("expectedWealth ar_TN inherited", QStringLiteral("ar_TN"), expectedWealth,
        QStringLiteral("الثروة المتوقعة"));
    row("companyCodeNotFound ar_TN inherited", QStringLiteral("ar_TN"),
        &AppLocalizations::companyCodeNotFound,
        QStringLiteral("لم يتم العثور على رمز الشركة. يرجى التحقق من إدخالك."));

    // The Arabic catalogue holds the French text as it is, and the Tunisian one replaces it.
    // Inheritance alone would give ar_TN the French words.
    const Getter keep = &AppLocalizations::keepMeSignedIn;
    row("keepMeSignedIn fr", QStringLiteral("fr"), keep, QStringLiteral("Rester connecté"));
    row("keepMeSignedIn en", QStringLiteral("en"), keep, QStringLiteral("Keep me signed in"));
    row("keepMeSignedIn ar stays French", QStringLiteral("ar"), keep, QStringLiteral("Rester connecté"));
    row("keepMeSignedIn ar_TN", QStringLiteral("ar_TN"), keep, QStringLiteral("خليني مربوط"));
    const Getter signIn = &AppLocalizations::signIn;
    row("signIn en", QStringLiteral("en"), signIn, QStringLiteral("SUBSCRIBE"));
    row("signIn ar stays French", QStringLiteral("ar"), signIn, QStringLiteral("SE CONNECTER"));
    row("signIn ar_TN", QStringLiteral("ar_TN"), signIn, QStringLiteral("سجّل"));

    // The two "Actif" entries differ only in Tunisian.
    row("depotActive ar", QStringLiteral("ar"), &AppLocalizations::depotActive, QStringLiteral("نشط"));
    row("active ar", QStringLiteral("ar"), &AppLocalizations::active, QStringLiteral("نشط"));
    row("depotActive ar_TN", QStringLiteral("ar_TN"), &AppLocalizations::depotActive,
        QStringLiteral("في الخدمة"));
    row("active ar_TN", QStringLiteral("ar_TN"), &AppLocalizations::active, QStringLiteral("مفعّل"));
    row("status en", QStringLiteral("en"), &AppLocalizations::status, QStringLiteral("Statut"));
    row("status ar_TN", QStringLiteral("ar_TN"), &AppLocalizations::status, QStringLiteral("Statut"));

    const Getter welcome = [](const AppLocalizations& l) { return l.welcome(QStringLiteral("Sami")); };
    row("welcome fr", QStringLiteral("fr"), welcome, QStringLiteral("Bienvenue Sami"));
    row("welcome en", QStringLiteral("en"), welcome, QStringLiteral("Welcome Sami"));
    row("welcome ar", QStringLiteral("ar"), welcome, QStringLiteral("مرحبًا Sami"));
    row("welcome ar_TN", QStringLiteral("ar_TN"), welcome, QStringLiteral("مرحبا بيك Sami"));
    // The name looks like two kinds of marker, {count} and %1. It must come out untouched, so the
    // inserted value may not be scanned again after the replacement.
    row(
        "welcome keeps braces and markers of the name", QStringLiteral("fr"),
        [](const AppLocalizations& l) { return l.welcome(QStringLiteral("{count} %1")); },
        QStringLiteral("Bienvenue {count} %1"));

    // Two different numbers, 2 and 7, reveal swapped arguments; equal ones would not.
    const Getter pageOf = [](const AppLocalizations& l) { return l.pageOf(2, 7); };
    row("pageOf fr", QStringLiteral("fr"), pageOf, QStringLiteral("Page 2 sur 7"));
    row("pageOf en", QStringLiteral("en"), pageOf, QStringLiteral("Page 2 of 7"));
    row("pageOf ar", QStringLiteral("ar"), pageOf, QStringLiteral("الصفحة 2 من 7"));
    row("pageOf ar_TN", QStringLiteral("ar_TN"), pageOf, QStringLiteral("صفحة 2 من 7"));

    const Getter totalItems = [](const AppLocalizations& l) { return l.totalItems(42); };
    row("totalItems fr", QStringLiteral("fr"), totalItems, QStringLiteral("42 éléments au total"));
    row("totalItems en", QStringLiteral("en"), totalItems, QStringLiteral("42 total items"));
    row("totalItems ar", QStringLiteral("ar"), totalItems, QStringLiteral("42 إجمالي العناصر"));
    row("totalItems ar_TN", QStringLiteral("ar_TN"), totalItems, QStringLiteral("42 المجموع الكلّي"));

    const Getter itemsToCheck = [](const AppLocalizations& l) { return l.itemsToCheck(3); };
    row("itemsToCheck fr", QStringLiteral("fr"), itemsToCheck, QStringLiteral("3 élément(s) à vérifier"));
    row("itemsToCheck en", QStringLiteral("en"), itemsToCheck, QStringLiteral("3 item(s) to check"));
    row("itemsToCheck ar", QStringLiteral("ar"), itemsToCheck, QStringLiteral("3 عنصر (عناصر) للتحقق"));
    row("itemsToCheck ar_TN", QStringLiteral("ar_TN"), itemsToCheck, QStringLiteral("3 عنصر للتحقق"));

    const Getter calculatedOn
        = [](const AppLocalizations& l) { return l.calculatedOn(QStringLiteral("05/03/2025")); };
    row("calculatedOn fr", QStringLiteral("fr"), calculatedOn, QStringLiteral("Calculé le 05/03/2025"));
    row("calculatedOn en", QStringLiteral("en"), calculatedOn, QStringLiteral("Calculated on 05/03/2025"));
    row("calculatedOn ar", QStringLiteral("ar"), calculatedOn, QStringLiteral("تم الحساب بتاريخ 05/03/2025"));
    row("calculatedOn ar_TN", QStringLiteral("ar_TN"), calculatedOn,
        QStringLiteral("تم الحساب في 05/03/2025"));

    const Getter saveSuccess = &AppLocalizations::saveSuccess;
    for (const QString& locale : allLocaleNames) {
        QTest::addRow("saveSuccess %s stays French", qPrintable(locale))
            << locale << saveSuccess << QStringLiteral("Enregistrement effectué avec succès");
    }
    row("barcodeNotKnown ar_TN stays French", QStringLiteral("ar_TN"), &AppLocalizations::barcodeNotKnown,
        QStringLiteral(
            "Ce code-barres n'est pas encore connu d'Zantiro. Vous pouvez créer le produit normalement."));
}

void TstAppLocalizations::texts()
{
    QFETCH(QString, locale);
    QFETCH(Getter, getter);
    QFETCH(QString, expected);
    QCOMPARE(getter(catalogue(locale)), expected);
}

void TstAppLocalizations::missingEntryShowsItsName()
{
    // search is in the table and status is not, so status shows its enum key. welcome falls back
    // the same way, and as the key has no placeholder the name passed in does not appear.
    const PartialCatalogue partial;
    QCOMPARE(partial.search(), QStringLiteral("Find"));
    QCOMPARE(partial.status(), QStringLiteral("status"));
    QCOMPARE(partial.welcome(QStringLiteral("Sami")), QStringLiteral("welcome"));
}

void TstAppLocalizations::arabicAndDirection_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << QStringLiteral("fr") << false << Qt::LeftToRight;
    QTest::newRow("en") << QStringLiteral("en") << false << Qt::LeftToRight;
    QTest::newRow("ar") << QStringLiteral("ar") << true << Qt::RightToLeft;
    QTest::newRow("ar_TN") << QStringLiteral("ar_TN") << true << Qt::RightToLeft;
}

void TstAppLocalizations::arabicAndDirection()
{
    QFETCH(QString, locale);
    QFETCH(bool, arabic);
    QFETCH(Qt::LayoutDirection, direction);
    const AppLocalizations& l10n = catalogue(locale);
    QCOMPARE(l10n.localeName(), locale);
    QCOMPARE(l10n.isArabic(), arabic);
    // isArabic() must agree with the class. The cast also succeeds for the Tunisian catalogue,
    // which derives from the Arabic one.
    QCOMPARE(dynamic_cast<const AppLocalizationsAr*>(&l10n) != nullptr, arabic);
    QCOMPARE(l10n.textDirection(), direction);
}

void TstAppLocalizations::supportedLocalesInOrder()
{
    const QList<QLocale> locales = supportedLocales();
    QCOMPARE(locales.size(), 4);
    QCOMPARE(locales[0].language(), QLocale::Arabic);
    // Qt fills in a default territory for plain Arabic, so the test only rules out Tunisia, which
    // has the second place.
    QVERIFY(locales[0].territory() != QLocale::Tunisia);
    QCOMPARE(locales[1].language(), QLocale::Arabic);
    QCOMPARE(locales[1].territory(), QLocale::Tunisia);
    QCOMPARE(locales[2].language(), QLocale::English);
    QCOMPARE(locales[3].language(), QLocale::French);
}

void TstAppLocalizations::isSupportedLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("supported");
    QTest::newRow("fr") << QLocale(QStringLiteral("fr")) << true;
    // The language alone decides, so Canada, Britain and Saudi Arabia pass without a catalogue of
    // their own. Qt treats C as a separate language, and it is refused.
    QTest::newRow("fr_CA, country ignored") << QLocale(QStringLiteral("fr_CA")) << true;
    QTest::newRow("en_GB") << QLocale(QStringLiteral("en_GB")) << true;
    QTest::newRow("ar_TN") << QLocale(QStringLiteral("ar_TN")) << true;
    QTest::newRow("ar_SA") << QLocale(QStringLiteral("ar_SA")) << true;
    QTest::newRow("de") << QLocale(QStringLiteral("de")) << false;
    QTest::newRow("C") << QLocale::c() << false;
}

void TstAppLocalizations::isSupportedLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, supported);
    // The qualified name is needed: inside the class the plain one finds the test slot, which
    // hides the free function and takes no arguments.
    QCOMPARE(zantiro::isSupportedLocale(locale), supported);
}

void TstAppLocalizations::catalogueForLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fr") << QLocale(QStringLiteral("fr")) << QStringLiteral("fr");
    // Tunisia selects the Tunisian catalogue only together with Arabic. Other Arabic territories,
    // such as Egypt and Saudi Arabia, get plain Arabic.
    QTest::newRow("fr_TN: TN alone is not Tunisian Arabic")
        << QLocale(QStringLiteral("fr_TN")) << QStringLiteral("fr");
    QTest::newRow("en") << QLocale(QStringLiteral("en")) << QStringLiteral("en");
    QTest::newRow("en_GB") << QLocale(QStringLiteral("en_GB")) << QStringLiteral("en");
    QTest::newRow("ar") << QLocale(QStringLiteral("ar")) << QStringLiteral("ar");
    QTest::newRow("ar_TN") << QLocale(QLocale::Arabic, QLocale::Tunisia) << QStringLiteral("ar_TN");
    QTest::newRow("ar_EG") << QLocale(QStringLiteral("ar_EG")) << QStringLiteral("ar");
    QTest::newRow("ar_SA") << QLocale(QStringLiteral("ar_SA")) << QStringLiteral("ar");
    QTest::newRow("de falls back to Arabic") << QLocale(QStringLiteral("de")) << QStringLiteral("ar");
    QTest::newRow("C falls back to Arabic") << QLocale::c() << QStringLiteral("ar");
}

void TstAppLocalizations::catalogueForLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(appLocalizationsFor(locale).localeName(), expected);
    // appLocalizationsFor answers for unsupported languages too, with Arabic, while
    // lookupAppLocalizations throws. Without this guard the de and C rows would end in
    // std::invalid_argument.
    if (zantiro::isSupportedLocale(locale))
        QCOMPARE(lookupAppLocalizations(locale).localeName(), expected);
}

void TstAppLocalizations::lookupRejectsUnsupportedLanguage()
{
    try {
        // The result is not used: reaching the next statement means that nothing was thrown. The
        // message must name the refused locale, so that a log shows which one was asked for.
        lookupAppLocalizations(QLocale(QStringLiteral("de_DE")));
        QFAIL("no exception for an unsupported locale");
    } catch (const std::invalid_argument& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(u"de_DE"), error.what());
    }
}

// A text direction is a plain value, so no window system is needed. The .moc include follows
// because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TstAppLocalizations)
#include "test_app_localizations.moc"
