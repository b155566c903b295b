#pragma once

#include <type_traits>
#include <utility>

// The body of a notifying property setter: stores `value` and emits `signal` on `owner`
// only when it differs from what `field` holds, so observers never see a change that is
// not one. Returns whether it changed, for setters that notify more than one signal.
template<class T, class Owner, class Signal>
bool assignProperty(T &field, std::type_identity_t<T> value, Owner *owner, Signal signal)
{
    if (field == value)
        return false;
    field = std::move(value);
    emit(owner->*signal)();
    return true;
}
