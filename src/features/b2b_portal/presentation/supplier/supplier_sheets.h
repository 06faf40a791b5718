#pragma once

#include "common/widgets/kit/bottom_sheet.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>

namespace zantiro {
struct WriteEnd;
}

namespace zantiro::b2b {

// One line of a choice sheet.
struct SheetChoice {
    QString icon; // a material glyph's name
    QString title;
    QString subtitle {}; // empty: none
};

// A bottom sheet offering a few choices, each a tile named "sheetChoice<index>"; it closes with the
// tile's index, or -1 when closed otherwise.
class ChoiceSheet : public BottomSheet {
    Q_OBJECT

public:
    ChoiceSheet(QWidget* host, const QString& title, const QList<SheetChoice>& choices);

    int chosen() const { return m_chosen; }
    void choose(int index);

    // Opens a sheet over the host's window and waits for its answer; -1 when the host went too.
    static QCoro::Task<int> ask(QWidget* host, QString title, QList<SheetChoice> choices);

private:
    int m_chosen = -1;
};

// The floating message of a failed action: the prefix ("Échec : ") and the failure's text form.
void showFailed(QWidget* context, const QString& prefix, const std::exception_ptr& error);

// The prefix of most of those messages.
inline const QString kFailedPrefix = QStringLiteral("Échec : ");

// A write that did not end saved: when its outcome is unknown, its cause, `unconfirmed` and that a
// retry will not do it twice; else "Échec : " and the server's words.
QString writtenWords(const WriteEnd& end, const QString& unconfirmed);

} // namespace zantiro::b2b
