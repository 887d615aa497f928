#include "localmodelchoice.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

void LocalModelChoice::setSettings(AppSettings* settings)
{
    if (settings == m_settings)
        return;
    if (m_settings)
        m_settings->disconnect(this);
    m_settings = settings;
    if (m_settings)
        connect(m_settings, &AppSettings::localModelChanged, this, [this] {
            Q_EMIT localModelChanged();
            // The automatic rule prefers the stored choice, so the automatic entry may name another model now.
            Q_EMIT choicesChanged();
        });
    Q_EMIT settingsChanged();
    Q_EMIT localModelChanged();
    Q_EMIT choicesChanged();
}

QVariantList LocalModelChoice::models() const
{
    QVariantList list;
    for (const auto& model : m_models)
        list.append(QVariantMap { { u"label"_s, model.label() }, { u"id"_s, model.id() } });
    return list;
}

void LocalModelChoice::setLocalModel(const QString& id)
{
    if (m_settings)
        m_settings->setLocalModel(id);
}

QString LocalModelChoice::automaticLabel() const
{
    const auto preferred = LocalModel::preferred(m_models);
    return tr("Automatisch (%1)").arg(preferred ? preferred->label() : u"–"_s);
}

QVariantList LocalModelChoice::choices() const
{
    QVariantList list { QVariantMap { { u"text"_s, automaticLabel() }, { u"value"_s, QString() } } };
    for (const auto& model : m_models)
        list.append(QVariantMap { { u"text"_s, model.label() }, { u"value"_s, model.id() } });
    return list;
}

int LocalModelChoice::choiceIndex() const
{
    const auto chosen = localModel();
    for (qsizetype i = 0; i < m_models.size(); ++i)
        if (m_models.at(i).id() == chosen)
            return int(i) + 1;
    return 0;
}

void LocalModelChoice::search()
{
    setSearching(true);
    auto* search = new QObject(this);
    m_searches.append(search);
    LocalModel::discover(m_config, search, [this, search](QList<LocalModel> models) { found(search, models); });
}

void LocalModelChoice::stop()
{
    // Each context takes its discovery and open request with it, and nothing is reported.
    qDeleteAll(std::exchange(m_searches, {}));
}

void LocalModelChoice::found(QObject* search, const QList<LocalModel>& models)
{
    m_searches.removeOne(search);
    // Discovery is still on the stack of its context.
    search->deleteLater();
    m_models = models;
    // A choice that no reachable server offers falls back to automatic only while other models are there; with no
    // server at all it is kept for when the server comes back.
    if (!m_models.isEmpty() && choiceIndex() == 0)
        setLocalModel({});
    Q_EMIT modelsChanged();
    Q_EMIT choicesChanged();
    setSearching(false);
}

void LocalModelChoice::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    Q_EMIT searchingChanged();
}
