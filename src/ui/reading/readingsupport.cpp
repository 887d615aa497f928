/*
 * Static helpers the reading screen calls from QML: the provider list and the stored choice, a
 * warning about cards an interpretation names but nobody drew, the prompt copied to the clipboard,
 * and a localized date line. The two helpers that take a journal and a reading id return an empty
 * string when the journal is null or no reading has that id.
 */
#include "readingsupport.h"

#include "ai/aiprovider.h"
#include "ai/prompt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

QVariantList ReadingSupport::providers()
{
    QVariantList list;
    for (const auto provider : AIProvider::all())
        list.append(QVariantMap { { u"id"_s, provider.id() }, { u"label"_s, provider.label() } });
    return list;
}

QString ReadingSupport::storedProvider()
{
    return AIProvider::stored().id();
}

void ReadingSupport::storeProvider(const QString& id)
{
    // An id that AIProvider::fromId does not accept is dropped silently, so the store only ever
    // receives ids it recognises.
    if (AIProvider::fromId(id))
        Settings::store().setValue(QLatin1StringView(SettingsKey::provider), id);
}

QString ReadingSupport::undrawnWarning(Journal* journal, const QString& readingID)
{
    if (!journal)
        return {};
    const auto reading = (*journal)[QUuid::fromString(readingID)];
    if (!reading || reading->interpretation.isEmpty())
        return {};
    auto drawn = reading->allCards();
    QStringList topics { reading->question };
    // The whole family is gathered from journal->related: cards drawn in related readings count as
    // drawn, and their questions join the topics passed to undrawnCards.
    for (const auto& other : journal->related(*reading)) {
        drawn.unite(other.allCards());
        topics.append(other.question);
    }
    const auto cards = Reading::undrawnCards(reading->interpretation, drawn, topics.join(u' '));
    if (cards.isEmpty())
        return {};
    QStringList names;
    for (const auto& card : cards)
        names.append(card.name);
    // createSeparatedList joins the names with the locale's separators and its final conjunction.
    return tr("Diese Deutung nennt Karten, die nicht gezogen wurden: %1").arg(QLocale().createSeparatedList(names));
}

QString ReadingSupport::copyPrompt(Journal* journal, const QString& readingID)
{
    if (!journal)
        return {};
    const auto reading = (*journal)[QUuid::fromString(readingID)];
    if (!reading)
        return {};
    // The prompt takes the same related readings the warning checks against.
    const auto text = Prompt::forClipboard(*reading, journal->related(*reading));
    QGuiApplication::clipboard()->setText(text);
    return text;
}

void ReadingSupport::copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString ReadingSupport::dateLine(const QDateTime& dateTime)
{
    const QLocale locale;
    // Converting to local time first makes both the date and the time match the user's clock
    // rather than the zone the value carries.
    const auto local = dateTime.toLocalTime();
    return locale.toString(local.date(), QLocale::LongFormat) + u", "_s
        + locale.toString(local.time(), QLocale::ShortFormat);
}
