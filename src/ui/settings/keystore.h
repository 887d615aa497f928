#pragma once

#include "ai/keychain.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

// Where a ProviderKey writes its key: the system keychain unless the owner of the screen hands in another store. A
// test hands in one that refuses or answers when it says so, because a Secret Service cannot be made to refuse a
// write from inside the process that uses it.
class KeyStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A key store is handed in from C++.")

public:
    using Done = std::function<void(Keychain::Status)>;

    using QObject::QObject;

    // Stores `value` under `account` (an empty value deletes it); `done` runs later, and not once `context` is gone.
    virtual void write(const QString& value, const QString& account, QObject* context, Done done)
    {
        keychain(value, account, context, std::move(done));
    }

    // The system keychain's write.
    static void keychain(const QString& value, const QString& account, QObject* context, Done done)
    {
        Keychain::write(value, account, context, std::move(done));
    }
};
