/*
 * Lays the line renderer found at Start, if there is one, along the area's outline, computed
 * afresh in Update so the lines follow the transform as it moves or scales.
 */
#include "point-tool/DrawArea.h"

#include "engine/scene/GameObject.h"
#include "point-tool/LineRenderer.h"
#include "point-tool/PointGrid.h"

void DrawArea::Start() {
    lineRenderer = gameObject()->GetComponent<LineRenderer>();
    if (lineRenderer) lineRenderer->SetPositionCount(5);
}

void DrawArea::Update() {
    if (!lineRenderer) return;
    const auto outline = PointTool::AreaOutline(
        PointTool::AreaFromTransform(transform()->Position(), transform()->LocalScale()));
    for (size_t i = 0; i < outline.size(); ++i) lineRenderer->SetPosition(i, outline[i]);
}
