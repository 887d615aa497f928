/*
 * Each provider kind maps to one row of a static table holding its id, label, cloud flag and
 * dialects, and every AIProvider method looks up its own row by kind. The provider and model
 * chosen by the user come from the settings, and AIConfig::endpoint prefers a configured address
 * over the first dialect's default.
 */
#include "aiprovider.h"

#include "aiconfig.h"
#include "platform/settings.h"
#include "providers/dialect.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The registry: a new provider is a file in providers/ and a row here. The ids are stored in the settings and name
// the keychain's accounts, so an id never changes its meaning.
struct Row {
    ProviderKind::Kind kind;
    QLatin1StringView id;
    const char* label; // translated where it is a word rather than a name
    bool cloud;
    QList<const Dialect*> dialects;
};

const QList<Row>& rows()
{
    // Built once, on first call. The row order is the order all() returns, and for the local row
    // it is the order dialectAt() tries.
    static const QList<Row> table = {
        { ProviderKind::Local, "local"_L1, QT_TRANSLATE_NOOP("AIProvider", "Lokales Modell"), false,
            { &Dialects::ollama(), &Dialects::openAICompatible() } },
        { ProviderKind::Claude, "claude"_L1, "Claude", true, { &Dialects::claude() } },
        { ProviderKind::Gemini, "gemini"_L1, "Gemini", true, { &Dialects::gemini() } },
    };
    return table;
}

const Row& rowOf(ProviderKind::Kind kind)
{
    for (const auto& row : rows())
        if (row.kind == kind)
            return row;
    // Every Kind needs a row here; any kind without one reaches Q_UNREACHABLE, which is undefined
    // behaviour.
    Q_UNREACHABLE();
}

}

QList<AIProvider> AIProvider::all()
{
    QList<AIProvider> list;
    for (const auto& row : rows())
        list.append(row.kind);
    return list;
}

std::optional<AIProvider> AIProvider::fromId(const QString& id)
{
    for (const auto& row : rows())
        if (row.id == id)
            return AIProvider(row.kind);
    return std::nullopt;
}

AIProvider AIProvider::stored()
{
    const auto id = Settings::store().value(QLatin1StringView(SettingsKey::provider)).toString();
    // An empty stored id, or one that matches no row, falls back to the local provider.
    return fromId(id).value_or(AIProvider(ProviderKind::Local));
}

QString AIProvider::id() const
{
    return rowOf(m_kind).id;
}

QString AIProvider::label() const
{
    return QCoreApplication::translate("AIProvider", rowOf(m_kind).label);
}

QString AIProvider::defaultModel() const
{
    const auto& row = rowOf(m_kind);
    // The local provider has no default model, so model() gives the stored name or an empty one.
    return row.cloud ? row.dialects.first()->defaultModel() : QString();
}

QString AIProvider::model() const
{
    const auto stored = Settings::store().value(modelKey()).toString();
    return stored.isEmpty() ? defaultModel() : stored;
}

bool AIProvider::needsKey() const
{
    return rowOf(m_kind).cloud;
}

const QList<const Dialect*>& AIProvider::dialects() const
{
    return rowOf(m_kind).dialects;
}

const Dialect& AIProvider::dialectAt(const QString& base, const AIConfig& config) const
{
    const auto& list = dialects();
    for (const auto* dialect : list)
        if (dialect->speaksAt(base, config))
            return *dialect;
    // If no dialect claims `base`, the last one is used; for the local row that is
    // openAICompatible().
    return *list.last();
}

QString AIConfig::endpoint(AIProvider provider) const
{
    const auto found = endpoints.find(provider.kind());
    return found != endpoints.end() ? found->second : provider.dialects().first()->defaultBase();
}
