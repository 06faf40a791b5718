#pragma once

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/generic_list_page_base.h"
#include "core/navigation/navigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <memory>

namespace zantiro::test {

// A navigator as the window's root, so the pages pushed from a page under test have a stack.
struct NavigatorWindow {
    Navigator navigator;

    explicit NavigatorWindow(std::unique_ptr<QWidget> first, int width = 1280)
    {
        navigator.resize(width, 760);
        navigator.push(std::move(first));
        navigator.show();
    }
};

// The rows a list shows: only those on screen exist.
struct ListProbe {
    GenericListPageBase& list;

    int rowCount() const
    {
        GenericListLayoutView* layout = list.shownLayout();
        return layout ? layout->rowCount() : 0;
    }
    QWidget* row(int index) const { return list.shownLayout()->rowWidget(index); }
    QStringList cells(int index) const
    {
        QStringList out;
        for (const ElidedLabel* label : row(index)->findChildren<ElidedLabel*>("generic_list_cell"))
            out.append(label->text());
        return out;
    }
    // The first row whose first cell reads `name`; -1 when none is shown.
    int rowOf(const QString& name) const
    {
        for (int i = 0; i < rowCount(); ++i) {
            if (cells(i).value(0) == name)
                return i;
        }
        return -1;
    }
    void type(const QString& text) const
    {
        auto* field = list.findChild<QLineEdit*>("generic_search_field");
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
        }
    }
};

} // namespace zantiro::test
