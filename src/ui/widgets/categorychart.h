#pragma once

#include "widgets/chart.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace kalibet::ui {

/// What the charts by category share: the category labels and the series, each with one value
/// a category; the smallest type size their labels shrink to; and the word the tooltip puts
/// before a category.
template <typename Series> class CategoryChart : public Chart
{
    Q_DISABLE_COPY_MOVE(CategoryChart)

public:
    explicit CategoryChart(ValueKind kind, QWidget* parent = nullptr)
        : Chart(kind, parent)
    {}

    void setData(const QStringList& categories, std::vector<Series> series)
    {
        m_categories = categories;
        m_series = std::move(series);
        dataChanged();
    }
    const QStringList& categories() const { return m_categories; }
    const std::vector<Series>& series() const { return m_series; }

    /// The smallest type size the category labels and figures shrink to.
    void setSmallestPointSize(qreal points)
    {
        m_smallest = points;
        dataChanged();
    }
    /// The tooltip's word before a category ("Número" gives "Número 7, Lunes: 152").
    void setCategoryCaption(const QString& caption) { m_caption = caption; }

protected:
    /// The categories shown: as many as the labels or the longest series.
    int categoryCount() const
    {
        std::size_t n = static_cast<std::size_t>(m_categories.size());
        for (const Series& s : m_series) {
            n = std::max(n, s.values.size());
        }
        return static_cast<int>(n);
    }
    /// The tooltip's words for a category: its label after the caption; empty for a category
    /// without a label.
    QString categoryHead(int category) const
    {
        QString head;
        if (category < m_categories.size()) {
            head = m_categories[category].trimmed();
            if (!head.isEmpty() && !m_caption.isEmpty()) {
                head = m_caption + QLatin1Char(' ') + head;
            }
        }
        return head;
    }
    qreal smallestPointSize() const { return m_smallest; }

    QStringList m_categories;
    std::vector<Series> m_series;

private:
    qreal m_smallest = 6.5;
    QString m_caption;
};

} // namespace kalibet::ui
