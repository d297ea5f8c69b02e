#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QRectF>
#include <QRegion>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

// A paint device that keeps what a widget and its children drew on it, in the widget's own
// coordinates: each text with the box it takes, and the outlined rectangles. What a picture shows as a
// clipped number is a text wider than its box here.
class DrawnTexts : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QRectF box;
    };

    // Renders the widget with its own resolution.
    explicit DrawnTexts(QWidget *widget) : m_widget(widget), m_engine(this) { widget->render(this); }

    QList<Text> texts;
    QList<QRectF> outlines; // rectangles drawn with a pen (not plain fills)

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget->width();
        case PdmHeight:
            return m_widget->height();
        case PdmWidthMM:
            return m_widget->widthMM();
        case PdmHeightMM:
            return m_widget->heightMM();
        case PdmNumColors:
            return m_widget->colorCount();
        case PdmDepth:
            return m_widget->depth();
        case PdmDpiX:
            return m_widget->logicalDpiX();
        case PdmDpiY:
            return m_widget->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_widget->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_widget->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(DrawnTexts *owner) : QPaintEngine(QPaintEngine::AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice *) override
        {
            m_transform = QTransform();
            return true;
        }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyPen)
                m_outlined = state.pen().style() != Qt::NoPen;
            // Children paint through a translated painter: what they draw is moved into place here.
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawRects(const QRect *rects, int count) override
        {
            for (int i = 0; i < count && m_outlined; ++i)
                m_owner->outlines << m_transform.mapRect(QRectF(rects[i]));
        }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count && m_outlined; ++i)
                m_owner->outlines << m_transform.mapRect(rects[i]);
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF box = m_transform.mapRect(
                QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
            // A text the widget's own clip hides (a row below the viewport's edge) is not on screen.
            const QRegion clip = systemClip();
            if (!clip.isEmpty() && !clip.contains(box.center().toPoint()))
                return;
            m_owner->texts.append({item.text(), box});
        }

    private:
        DrawnTexts *m_owner;
        bool m_outlined = true;
        QTransform m_transform;
    };

    QWidget *m_widget;
    mutable Engine m_engine;
};
