/*
 * Turns a list of member names into a compile-time tuple that pairs each name, as text, with its
 * pointer-to-member, so that generic code can walk a record's fields without knowing the record.
 * VELMORA_RECORD counts its arguments, picks the expansion macro for that count and passes the
 * resulting field() calls to make_tuple inside jsonFields(). The IsRecord concept then recognises
 * a type by that function. The tuple keeps the order in which the names were given, and
 * TextDecode.h uses that position as the field's index.
 */
#pragma once

// Declares the JSON fields of a record once: the member names are the JSON keys, in order.
//
//   struct Vehicle {
//       int Id = 0;
//       QString Name;
//       VELMORA_RECORD(Vehicle, Id, Name)
//   };

#include <tuple>

namespace velmora::json {

// Each member type gives its own Field type, which is why the fields are held in a tuple and not
// in an array. The name is a bare pointer without ownership; the macro passes a string literal,
// which lives as long as the program.
template <class R, class M> struct Field {
    const char* name;
    M R::*member;
};

// Deduces R and M from the member pointer, so the macro need not spell a member's type. For int Id
// in Vehicle it returns a Field<Vehicle, int> holding "Id" and &Vehicle::Id.
template <class R, class M> constexpr Field<R, M> field(const char* name, M R::*member)
{
    return { name, member };
}

// Only the call has to compile; what it returns is not checked. The read template for records is
// constrained by this, so a type without jsonFields(), such as int, falls to its own overload.
template <class T>
concept IsRecord = requires
{
    T::jsonFields();
};

} // namespace velmora::json

// The key is made from the member's own spelling, so renaming a member changes its JSON key. The
// leading :: makes the lookup work from whichever namespace the record stands in.
#define VELMORA_JSON_FIELD_(R, name) ::velmora::json::field(#name, &R::name)

// Each step applies M to its first name and hands the rest to the macro one lower; this one ends
// the chain. The preprocessor does not expand a macro inside itself, hence one macro for each
// count. The commas make the results an argument list: VELMORA_FE_3 on a, b, c gives M(R, a), M(R,
// b), M(R, c).
#define VELMORA_FE_1(M, R, a) M(R, a)
#define VELMORA_FE_2(M, R, a, ...) M(R, a), VELMORA_FE_1(M, R, __VA_ARGS__)
#define VELMORA_FE_3(M, R, a, ...) M(R, a), VELMORA_FE_2(M, R, __VA_ARGS__)
#define VELMORA_FE_4(M, R, a, ...) M(R, a), VELMORA_FE_3(M, R, __VA_ARGS__)
#define VELMORA_FE_5(M, R, a, ...) M(R, a), VELMORA_FE_4(M, R, __VA_ARGS__)
#define VELMORA_FE_6(M, R, a, ...) M(R, a), VELMORA_FE_5(M, R, __VA_ARGS__)
#define VELMORA_FE_7(M, R, a, ...) M(R, a), VELMORA_FE_6(M, R, __VA_ARGS__)
#define VELMORA_FE_8(M, R, a, ...) M(R, a), VELMORA_FE_7(M, R, __VA_ARGS__)
#define VELMORA_FE_9(M, R, a, ...) M(R, a), VELMORA_FE_8(M, R, __VA_ARGS__)
#define VELMORA_FE_10(M, R, a, ...) M(R, a), VELMORA_FE_9(M, R, __VA_ARGS__)
#define VELMORA_FE_11(M, R, a, ...) M(R, a), VELMORA_FE_10(M, R, __VA_ARGS__)
#define VELMORA_FE_12(M, R, a, ...) M(R, a), VELMORA_FE_11(M, R, __VA_ARGS__)
#define VELMORA_FE_13(M, R, a, ...) M(R, a), VELMORA_FE_12(M, R, __VA_ARGS__)
#define VELMORA_FE_14(M, R, a, ...) M(R, a), VELMORA_FE_13(M, R, __VA_ARGS__)
#define VELMORA_FE_15(M, R, a, ...) M(R, a), VELMORA_FE_14(M, R, __VA_ARGS__)
#define VELMORA_FE_16(M, R, a, ...) M(R, a), VELMORA_FE_15(M, R, __VA_ARGS__)
#define VELMORA_FE_17(M, R, a, ...) M(R, a), VELMORA_FE_16(M, R, __VA_ARGS__)
#define VELMORA_FE_18(M, R, a, ...) M(R, a), VELMORA_FE_17(M, R, __VA_ARGS__)
#define VELMORA_FE_19(M, R, a, ...) M(R, a), VELMORA_FE_18(M, R, __VA_ARGS__)
#define VELMORA_FE_20(M, R, a, ...) M(R, a), VELMORA_FE_19(M, R, __VA_ARGS__)
#define VELMORA_FE_21(M, R, a, ...) M(R, a), VELMORA_FE_20(M, R, __VA_ARGS__)
#define VELMORA_FE_22(M, R, a, ...) M(R, a), VELMORA_FE_21(M, R, __VA_ARGS__)
#define VELMORA_FE_23(M, R, a, ...) M(R, a), VELMORA_FE_22(M, R, __VA_ARGS__)
#define VELMORA_FE_24(M, R, a, ...) M(R, a), VELMORA_FE_23(M, R, __VA_ARGS__)
#define VELMORA_FE_25(M, R, a, ...) M(R, a), VELMORA_FE_24(M, R, __VA_ARGS__)
#define VELMORA_FE_26(M, R, a, ...) M(R, a), VELMORA_FE_25(M, R, __VA_ARGS__)
#define VELMORA_FE_27(M, R, a, ...) M(R, a), VELMORA_FE_26(M, R, __VA_ARGS__)
#define VELMORA_FE_28(M, R, a, ...) M(R, a), VELMORA_FE_27(M, R, __VA_ARGS__)
#define VELMORA_FE_29(M, R, a, ...) M(R, a), VELMORA_FE_28(M, R, __VA_ARGS__)
#define VELMORA_FE_30(M, R, a, ...) M(R, a), VELMORA_FE_29(M, R, __VA_ARGS__)
#define VELMORA_FE_31(M, R, a, ...) M(R, a), VELMORA_FE_30(M, R, __VA_ARGS__)
#define VELMORA_FE_32(M, R, a, ...) M(R, a), VELMORA_FE_31(M, R, __VA_ARGS__)
#define VELMORA_FE_33(M, R, a, ...) M(R, a), VELMORA_FE_32(M, R, __VA_ARGS__)
#define VELMORA_FE_34(M, R, a, ...) M(R, a), VELMORA_FE_33(M, R, __VA_ARGS__)
#define VELMORA_FE_35(M, R, a, ...) M(R, a), VELMORA_FE_34(M, R, __VA_ARGS__)
#define VELMORA_FE_36(M, R, a, ...) M(R, a), VELMORA_FE_35(M, R, __VA_ARGS__)
#define VELMORA_FE_37(M, R, a, ...) M(R, a), VELMORA_FE_36(M, R, __VA_ARGS__)
#define VELMORA_FE_38(M, R, a, ...) M(R, a), VELMORA_FE_37(M, R, __VA_ARGS__)
#define VELMORA_FE_39(M, R, a, ...) M(R, a), VELMORA_FE_38(M, R, __VA_ARGS__)
#define VELMORA_FE_40(M, R, a, ...) M(R, a), VELMORA_FE_39(M, R, __VA_ARGS__)

// Yields its 41st argument and drops the others.
#define VELMORA_FE_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20,    \
    _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, NAME, ...)     \
    NAME
// The names push the descending list to the right, so the macro for their count lands in the 41st
// place: with three names, VELMORA_FE_40 is the 4th argument and VELMORA_FE_3 the 41st. Past 40
// names that place would hold a field name, so a longer record needs a further VELMORA_FE_ step,
// one more placeholder above and one more entry at the head of this list.
#define VELMORA_FOR_EACH_(M, R, ...)                                                                                   \
    VELMORA_FE_PICK_(__VA_ARGS__, VELMORA_FE_40, VELMORA_FE_39, VELMORA_FE_38, VELMORA_FE_37, VELMORA_FE_36,           \
        VELMORA_FE_35, VELMORA_FE_34, VELMORA_FE_33, VELMORA_FE_32, VELMORA_FE_31, VELMORA_FE_30, VELMORA_FE_29,       \
        VELMORA_FE_28, VELMORA_FE_27, VELMORA_FE_26, VELMORA_FE_25, VELMORA_FE_24, VELMORA_FE_23, VELMORA_FE_22,       \
        VELMORA_FE_21, VELMORA_FE_20, VELMORA_FE_19, VELMORA_FE_18, VELMORA_FE_17, VELMORA_FE_16, VELMORA_FE_15,       \
        VELMORA_FE_14, VELMORA_FE_13, VELMORA_FE_12, VELMORA_FE_11, VELMORA_FE_10, VELMORA_FE_9, VELMORA_FE_8,         \
        VELMORA_FE_7, VELMORA_FE_6, VELMORA_FE_5, VELMORA_FE_4, VELMORA_FE_3, VELMORA_FE_2, VELMORA_FE_1)              \
    (M, R, __VA_ARGS__)

// Inside a record: its JSON fields in declared order, and member-wise equality.
#define VELMORA_RECORD(R, ...)                                                                                         \
    static constexpr auto jsonFields()                                                                                 \
    {                                                                                                                  \
        return std::make_tuple(VELMORA_FOR_EACH_(VELMORA_JSON_FIELD_, R, __VA_ARGS__));                                \
    }                                                                                                                  \
    friend bool operator==(const R&, const R&) = default;
