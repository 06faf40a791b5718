#pragma once

#include "core/network/write_once.h"
#include "features/finance/domain/models/finance_enums.h"

#include <QCoroTask>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;

namespace zantiro {

class CustomFormTextFieldForm;

// The frame of the finance entry dialogs: a title, the fields, a line for a refusal and the two
// buttons. Its request runs with both buttons off, under its slot's intent in the user's unconfirmed
// writes, which outlives the dialog: success, or a lost answer whose record the read-back found, closes it; a
// refusal keeps the dialog and what was typed and says "Erreur: " and why; an unknown outcome says so and
// keeps the key, so that pressing again cannot record the money twice, and shows the figures read again.
// Pressed again with other figures while the first entry is unconfirmed, the first is settled in
// their place: stored, the dialog shows it and asks before recording the new figures as a second
// entry (an entry has no update); "Non" keeps the first alone and closes.
class FinanceFormDialog : public QDialog {
    Q_OBJECT

public:
    // What an entry came to: its end and, when the earlier entry was found stored in its place,
    // the question before a second one ("La dépense de 555,000 est enregistrée. Enregistrer aussi
    // 556,000 ?").
    struct Sent {
        WriteEnd end;
        QString question;
    };

    FinanceFormDialog(const QString& title, const QString& acceptText, const QString& name, QWidget* parent);

    QBoxLayout* fields() const { return m_fields; }
    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString refusal() const;
    bool isSending() const { return m_sending; }

    // A labelled drop-down of an enumeration's names, on `initial`.
    template <class E> QComboBox* addChoice(const QString& label, const QString& name, E initial)
    {
        QStringList names;
        for (const E value : enumValues<E>())
            names.append(apiName(value));
        return addChoice(label, name, names, int(initial));
    }
    QComboBox* addChoice(const QString& label, const QString& name, const QStringList& items, int initial);
    // The member a drop-down of addChoice shows; `fallback` when the choice was cleared.
    template <class E> static E chosen(const QComboBox* box, E fallback)
    {
        const int index = chosenIndex(box);
        return index < 0 ? fallback : static_cast<E>(index);
    }
    static int chosenIndex(const QComboBox* box);
    // The field "Note", read with finance_ui::noteOf.
    CustomFormTextFieldForm* addNote(const QString& name);

protected:
    // Where typing starts: it takes the focus when the dialog shows.
    void setFirstField(QWidget* field) { m_first = field; }
    void showEvent(QShowEvent* event) override;
    using Request = std::function<QCoro::Task<Sent>()>;
    // The request of the typed values, or none when a field refuses them (nothing is sent).
    virtual std::optional<Request> request() = 0;
    // After an outcome that left the dialog open while the figures were read again.
    virtual void reread() { }
    // "L'enregistrement n'est pas confirmé", or what the dialog records.
    virtual QString unconfirmed() const { return QStringLiteral("L'enregistrement n'est pas confirmé"); }

    // A write's end, as the dialog needs it; `question(stored)` words the earlier entry found
    // stored in place of this one.
    template <class T, class Question>
    static QCoro::Task<Sent> sentOf(QCoro::Task<WriteResult<T>> writing, Question question)
    {
        const WriteResult<T> result = co_await writing;
        Sent sent { static_cast<const WriteEnd&>(result), QString() };
        if (result.earlierIsSaved() && result.record)
            sent.question = question(*result.record);
        co_return sent;
    }
    // "Le paiement de 5,000 est enregistré. Enregistrer aussi 48,000 ?": `stored` names the entry
    // as the server holds it ("Le paiement de 5,000 est enregistré"), `asked` what is typed now.
    static QString secondQuestion(const QString& stored, const QString& asked);
    // Opened over an entry still unconfirmed: the fields show it as it was sent, and this says so.
    void showUnconfirmedEarlier();

private:
    void send();
    void ended(const Sent& sent);
    void askSecond(const QString& question);
    void setSending(bool sending);

    QBoxLayout* m_fields;
    QLabel* m_refusal;
    QPushButton* m_cancel;
    QPushButton* m_accept;
    QWidget* m_first = nullptr;
    bool m_sending = false;
};

} // namespace zantiro
