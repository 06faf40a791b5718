#pragma once

#include "core/async/widget_task.h"
#include "features/pos/presentation/context/pos_context_values.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class ProviderContainer;

// Draws the texts it is handed: store, register and session chips (the session green while open),
// then the device and the source in the expanded mode, or a details menu in the medium mode.
class PosContextBarView : public QWidget {
    Q_OBJECT

public:
    PosContextBarView(const PosLayoutSpec& spec, QWidget* parent = nullptr);

    void setTexts(const PosContextTexts& texts);
    const PosContextTexts& texts() const { return m_texts; }
    // The medium mode's details menu; null in the expanded mode.
    QToolButton* detailsButton() const { return m_details; }

private:
    QToolButton* chip(const QString& key, const QString& icon);

    PosLayoutSpec m_spec;
    PosContextTexts m_texts;
    QToolButton* m_store;
    QToolButton* m_register;
    QToolButton* m_session;
    QToolButton* m_device = nullptr;
    QLabel* m_source = nullptr;
    QToolButton* m_details = nullptr;
};

// The till's context bar: the preferences at once, then the server's view of this till when it
// answers. A new register restarts both reads; answers of the replaced reads are dropped.
class PosContextBar : public QWidget {
    Q_OBJECT

public:
    PosContextBar(ProviderContainer& container, qint64 cashRegisterId, const PosLayoutSpec& spec,
        QWidget* parent = nullptr);

    void setCashRegisterId(qint64 cashRegisterId);
    // Reads both sources again (a session opened or closed); the replaced reads are dropped.
    void reload() { load(); }
    PosContextBarView* view() const { return m_view; }

private:
    void load();
    void draw();

    ProviderContainer& m_container;
    qint64 m_cashRegisterId;
    std::optional<PosLocalContext> m_local;
    std::optional<MeContextModel> m_server;
    LatestAnswer m_serverAnswer;
    PosContextBarView* m_view;
};

} // namespace zantiro
