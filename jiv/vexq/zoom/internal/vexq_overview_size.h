// The size of an overview's picture: the shape of its source, 300 pixels on the longer side and at least one on the
// shorter. A null source is an internal error.
#pragma once

#include <QSize>

class QGraphicsScene;
class VEXQ_VIEW;

QSize vexq_overview_size(const VEXQ_VIEW* view);
QSize vexq_overview_size(const QGraphicsScene* scene);
