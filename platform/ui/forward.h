/*
 * Names the user-interface types so that headers can hold pointers and references to them without
 * their definitions; code that reads members or needs a size must include the defining header.
 */
#pragma once
// Forward declarations of the user-interface canvas model.

namespace cv::ui {

struct Rect;
struct RectFrame;
struct Layout;
class Canvas;
class CanvasScaler;
class RectTransform;
class CanvasGroup;
struct GroupState;
class Graphic;
class Image;
class Text;
struct InlineSprite;
class Button;
struct PointerEventData;
class PointerDownHandler;
class PointerUpHandler;
class PointerClickHandler;
class PointerEnterHandler;
class PointerExitHandler;
struct RaycastResult;
class EventSystem;
class RectMask;
struct ClipState;
class ScrollListView;
class ScrollListSource;
struct ScrollListCell;

}  // namespace cv::ui
