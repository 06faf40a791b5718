#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace zantiro {

// Pushes a page of this feature above the shell; onClosed runs once the page has left the stack,
// only while `context` exists.
void pushClientPage(std::unique_ptr<QWidget> page, QObject* context, std::function<void()> onClosed = {});

} // namespace zantiro
