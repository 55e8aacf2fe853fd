// A weak reference that can be stored where only strong references are kept (a map of shared
// values, a value tree entry, an object's attached storage).
#pragma once

#include <memory>

template <class T> struct QXWeakAssociationObject {
    std::weak_ptr<T> object;

    static std::shared_ptr<QXWeakAssociationObject> associationWithObject(const std::shared_ptr<T> &object) {
        return std::make_shared<QXWeakAssociationObject>(QXWeakAssociationObject{object});
    }
};
