#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QWidget>

#include <functional>

namespace zantiro {

// Shows the view its builder makes for the mode of the width it is given, and makes it again when
// a new width changes the mode.
class PosResponsiveShell : public QWidget {
    Q_OBJECT

public:
    // builder(parent, spec): the view to show, parented to the shell.
    using Builder = std::function<QWidget*(QWidget* parent, const PosLayoutSpec& spec)>;

    explicit PosResponsiveShell(Builder builder, QWidget* parent = nullptr);

    PosLayoutSpec spec() const { return m_spec; }
    QWidget* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const PosLayoutSpec& spec);

    Builder m_builder;
    PosLayoutSpec m_spec;
    QWidget* m_view = nullptr;
};

} // namespace zantiro
