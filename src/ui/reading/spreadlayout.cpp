#include "spreadlayout.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

QVariant SpreadLayout::reading() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void SpreadLayout::setReading(const QVariant& value)
{
    std::optional<Reading> reading;
    if (value.metaType() == QMetaType::fromType<Reading>())
        reading = value.value<Reading>();
    // The layout depends on the cards, the spread and the significator only: a note or an answer stored leaves the
    // grid and the focus as they are.
    const bool sameLayout = reading && m_reading && reading->cards == m_reading->cards
        && reading->spread == m_reading->spread && reading->significator == m_reading->significator;
    const bool had = m_reading.has_value();
    const bool changed = reading != m_reading;
    m_reading = std::move(reading);
    if (changed)
        Q_EMIT readingChanged();
    if (sameLayout || (!had && !m_reading))
        return;
    m_kind = m_reading ? m_reading->laidSpread() : std::nullopt;
    if (m_kind == Spread::Kind::Three || m_kind == Spread::Kind::Day1)
        m_kind.reset();

    m_places.clear();
    m_defaultFocus = 0;
    if (m_kind) {
        const auto& cards = m_reading->cards;
        for (int position = 1; position <= cards.size(); ++position) {
            const auto cell = Spread::cell(*m_kind, position);
            m_places.append(QVariantMap { { u"position"_s, position }, { u"card"_s, int(cards[position - 1]) },
                { u"row"_s, cell.row }, { u"column"_s, cell.column }, { u"inGrid"_s, cell.inGrid },
                { u"name"_s, m_reading->placeName(position) } });
        }
        m_defaultFocus = m_reading->focusPosition();
    }
    m_focus = m_defaultFocus;
    Q_EMIT layoutChanged();
    relate();
}

int SpreadLayout::rows() const
{
    return m_kind ? Spread::rows(*m_kind) + (Spread::outsideGrid(*m_kind) > 0 ? 1 : 0) : 0;
}

int SpreadLayout::columns() const
{
    return m_kind ? Spread::columns(*m_kind) : 0;
}

void SpreadLayout::setFocus(int position)
{
    if (position < 1 || position > m_places.size())
        position = m_defaultFocus;
    if (position == m_focus)
        return;
    m_focus = position;
    relate();
}

void SpreadLayout::relate()
{
    m_lights = QList<int>(m_places.size(), None);
    m_texts.clear();
    if (m_kind && m_focus > 0) {
        const auto relations = m_reading->relations(m_focus);
        QList<int> rank(m_places.size(), std::numeric_limits<int>::max());
        for (const auto& group : relations.groups) {
            m_texts.append(Spread::describe(group, m_reading->cards));
            const auto light = lightOf(group.relation);
            if (light == None)
                continue;
            for (const auto position : group.positions) {
                if (position < 1 || position > m_lights.size())
                    continue;
                auto& at = rank[position - 1];
                if (int(light) < at) {
                    at = int(light);
                    m_lights[position - 1] = light;
                }
            }
        }
        m_lights[m_focus - 1] = Focus;
    }
    Q_EMIT focusChanged();
}

QVariantList SpreadLayout::legend() const
{
    QVariantList entries;
    for (int light = Touching; light <= HouseChain; ++light)
        if (m_lights.contains(light))
            entries.append(QVariantMap { { u"light"_s, light }, { u"label"_s, lightLabel(Light(light)) } });
    return entries;
}

SpreadLayout::Light SpreadLayout::lightOf(Spread::Relation relation)
{
    using R = Spread::Relation;
    switch (relation) {
    case R::Touching:
        return Touching;
    case R::KnightMove:
        return KnightMove;
    case R::DiagonalDown:
    case R::DiagonalUp:
        return Diagonal;
    case R::MirrorColumn:
    case R::MirrorRow:
    case R::MirrorCentre:
        return Mirror;
    case R::Left:
    case R::Right:
    case R::Above:
    case R::Below:
    case R::Row:
    case R::Column:
        return Line;
    case R::HouseChain:
        return HouseChain;
    default:
        return None;
    }
}

QString SpreadLayout::lightLabel(Light light)
{
    switch (light) {
    case Focus:
        return tr("Im Blick");
    case Touching:
        return tr("berührt");
    case KnightMove:
        return tr("Rösselsprung");
    case Diagonal:
        return tr("Diagonalen");
    case Mirror:
        return tr("Spiegelung");
    case Line:
        return tr("Reihe und Spalte");
    case HouseChain:
        return tr("Häuserkette");
    case None:
        break;
    }
    return {};
}
