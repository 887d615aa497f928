#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqml.h>

// A text as its lines, so that a view shows each line in an item of its own. Appending a piece touches only the
// last line and adds new ones: a long answer that streams in is never laid out again as a whole.
class ParagraphModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1 };

    explicit ParagraphModel(QObject* parent = nullptr);

    [[nodiscard]] int count() const { return int(m_lines.size()); }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Replaces the whole text.
    Q_INVOKABLE void setText(const QString& text);
    Q_INVOKABLE void append(const QString& piece);

Q_SIGNALS:
    void countChanged();

private:
    QStringList m_lines;
};
