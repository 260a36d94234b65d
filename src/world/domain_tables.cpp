/*
 * Answers each question about a domain from a five-entry table, with Pick guarding the index:
 * DomainGroup(4) gives 1, while DomainGroup(5) falls back to -1.
 */
#include "world/domain_tables.h"

namespace {
int32_t Pick(const int32_t (&table)[5], int32_t domain, int32_t outside) {
    return domain >= 0 && domain < 5 ? table[domain] : outside;
}
} // namespace

int32_t DomainGroup(int32_t domain) {
    static const int32_t t[5] = {0, 1, 2, 0, 1};
    return Pick(t, domain, -1);
}
int32_t DomainBit(int32_t domain) {
    static const int32_t t[5] = {1, 2, 4, 8, 16};
    return Pick(t, domain, 0);
}
int32_t DomainClassBit(int32_t domain) {
    static const int32_t t[5] = {1, 2, 4, 4, 4};
    return Pick(t, domain, 0);
}
int32_t AttackClass(int32_t domain) {
    static const int32_t t[5] = {0, 1, 2, 3, 2};
    return Pick(t, domain, -1);
}
