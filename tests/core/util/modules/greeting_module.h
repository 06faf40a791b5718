#pragma once

#include <QString>
#include <QtPlugin>

namespace zantiro::test {

// The interface of the loader's suite's own module.
class GreetingModule {
public:
    virtual ~GreetingModule() = default;
    virtual QString greet(const QString& name) const = 0;
};

// An interface that module does not implement.
class CountingModule {
public:
    virtual ~CountingModule() = default;
    virtual int count() const = 0;
};

} // namespace zantiro::test

#define ZANTIRO_GREETING_MODULE_IID "com.zantiro.test.GreetingModule/1"
Q_DECLARE_INTERFACE(zantiro::test::GreetingModule, ZANTIRO_GREETING_MODULE_IID)
Q_DECLARE_INTERFACE(zantiro::test::CountingModule, "com.zantiro.test.CountingModule/1")
