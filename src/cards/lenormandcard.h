#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One of the 36 Lenormand cards, with its texts in one language.
struct LenormandCard {
    Q_GADGET
    Q_PROPERTY(int number READ displayNumber CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QStringList keywords MEMBER keywords CONSTANT)
    Q_PROPERTY(QString shortMeaning MEMBER shortMeaning CONSTANT)

public:
    qint64 number = 0;
    QString name;
    QString symbol;
    QStringList keywords;
    QString shortMeaning;

    [[nodiscard]] int displayNumber() const { return int(number); }
    // The name without its article: "Der Reiter" gives "Reiter".
    [[nodiscard]] QString noun() const;

    friend bool operator==(const LenormandCard&, const LenormandCard&) = default;

    [[nodiscard]] static const QList<LenormandCard>& german();
    [[nodiscard]] static const QList<LenormandCard>& english();
    // The cards in the application's language.
    [[nodiscard]] static const QList<LenormandCard>& all();
    // The card with this number from all(); a number outside 1...36 (a hand-edited journal) gives a placeholder.
    [[nodiscard]] static LenormandCard byNumber(qint64 n);
    [[nodiscard]] static bool isValidNumber(qint64 n) { return n >= 1 && n <= 36; }
};

size_t qHash(const LenormandCard& card, size_t seed = 0) noexcept;
