#pragma once

#include "Engine/Core/Geometry.h"

#include <string>
#include <vector>

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration, Custom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // No further listener hears this event; in a touch event, this finger of it (the event's other
    // fingers are delivered each on its own).
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The dispatcher's, as it starts on the next finger of a touch event.
    void resumePropagation() { stopped_ = false; }
    // The node of the listener being called, if it is tied to one.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// One finger, in points of the scene (origin bottom left).
class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

class EventTouch : public Event {
public:
    enum class Code { Began, Moved, Ended, Cancelled };
    EventTouch(Code code, std::vector<Touch*> touches)
        : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}
    Code getCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    Code code_;
    std::vector<Touch*> touches_;
};

enum class KeyCode { None, Left, Right, Up, Down, Center, Enter, Escape, Back, Menu, Other };

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

// One accelerometer sample in g.
struct Acceleration {
    double x = 0.0, y = 0.0, z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(Acceleration acceleration)
        : Event(Type::Acceleration), acceleration_(acceleration) {}
    const Acceleration& getAcceleration() const { return acceleration_; }

private:
    Acceleration acceleration_;
};

class EventCustom : public Event {
public:
    EventCustom(std::string name, void* userData)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

} // namespace engine
