#pragma once
#include <string>

// Root of the engine's class tree. Release returns an object to its empty state
// (it stays usable); every destructor does its own class's Release work first.
class ZKObject {
public:
    ZKObject() = default;
    virtual ~ZKObject() = default;
    virtual void Release() {}
    virtual void Serialize() {}
};

class ZKNamedObject : public ZKObject {
public:
    void Release() override = 0;
    std::string m_Name;
};
