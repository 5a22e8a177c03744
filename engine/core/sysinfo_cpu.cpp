// Processor description through the identification instruction, the clock
// measured against the time-stamp counter, and the processor count.
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "engine/core/sysinfo.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
// Only x86 builds have the identification instruction and the time-stamp counter; on other builds
// QueryProcessor fills in nothing but the processor count.
#define VOK_HAS_CPUID 1
#else
#define VOK_HAS_CPUID 0
#endif

namespace vok {
namespace {

// Leaves from this number up are the extended leaves, and asking for this one returns the highest
// extended leaf in EAX.
constexpr uint32_t kExtendedBase = 0x80000000u;

bool Bit(uint32_t value, int bit) { return (value >> bit) & 1u; }

void DecodeStandard(const CpuidFunction& cpuid, sProcessorInfo* info) {
    uint32_t r[4] = {};
    cpuid(1, r);
    // The base family is in bits 8 to 11 of EAX: an EAX of 0x00000F29 gives 15.
    info->family = static_cast<int>((r[0] >> 8) & 0xF);
    info->mmx = Bit(r[3], 23);
    info->sse = Bit(r[3], 25);
    info->sse2 = Bit(r[3], 26);
    info->hyperThreading = Bit(r[3], 28);
}

void DecodeExtended(const CpuidFunction& cpuid, sProcessorInfo* info) {
    uint32_t r[4] = {};
    cpuid(kExtendedBase, r);
    const uint32_t highest = r[0];
    // Without leaf 0x80000001 there are no extended feature bits and no brand text, so those
    // fields keep their defaults.
    if (highest < kExtendedBase + 1) return;
    cpuid(kExtendedBase + 1, r);
    info->amd3DNow = Bit(r[3], 31);
    info->amd3DNowExt = Bit(r[3], 30);
    info->mmxExt = Bit(r[3], 22);
    // The brand text comes in three parts of 16 bytes each.
    for (uint32_t part = 0; part < 3 && highest >= kExtendedBase + 2 + part; ++part) {
        cpuid(kExtendedBase + 2 + part, r);
        std::memcpy(info->name + part * 16, r, 16);
        // The name is terminated after each part, so it stays a valid string when only some brand
        // leaves exist. With the highest leaf at 0x80000003, two parts are copied and the name
        // ends at byte 32.
        info->name[part * 16 + 16] = '\0';
    }
}

#if VOK_HAS_CPUID
void HardwareCpuid(uint32_t leaf, uint32_t regs[4]) { __cpuid(leaf, regs[0], regs[1], regs[2], regs[3]); }

uint64_t Nanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// Time-stamp cycles per second over a short busy loop.
uint64_t MeasureFrequency() {
    const uint64_t ns0 = Nanoseconds();
    const uint64_t tsc0 = __rdtsc();
    // The volatile counter stops the compiler from removing the empty loop.
    for (volatile int i = 0; i < 1000000; i = i + 1) {
    }
    const uint64_t ns1 = Nanoseconds();
    const uint64_t tsc1 = __rdtsc();
    if (ns1 <= ns0 || tsc1 <= tsc0) return 0;
    const unsigned __int128 cycles = tsc1 - tsc0;
    // The 128-bit product keeps cycles × 10^9 from overflowing: 3,000,000 cycles over 1,000,000 ns
    // give 3,000,000,000 Hz.
    return static_cast<uint64_t>(cycles * 1000000000u / (ns1 - ns0));
}
#endif

}  // namespace

void DecodeProcessor(const CpuidFunction& cpuid, sProcessorInfo* info) {
    uint32_t r[4] = {};
    cpuid(0, r);
    const uint32_t highest = r[0];
    std::memcpy(info->vendor, &r[1], 4);  // EBX, EDX, ECX
    std::memcpy(info->vendor + 4, &r[3], 4);
    std::memcpy(info->vendor + 8, &r[2], 4);
    info->vendor[12] = '\0';
    // When leaf 0 is the highest leaf, only the vendor is filled in.
    if (highest < 1) return;
    DecodeStandard(cpuid, info);
    DecodeExtended(cpuid, info);
}

void QueryProcessor(sProcessorInfo* info) {
    *info = sProcessorInfo();
#if VOK_HAS_CPUID
#if defined(__i386__)
    // Very old 32-bit processors lack the instruction altogether.
    if (__get_cpuid_max(0, nullptr) != 0)
#endif
        DecodeProcessor(HardwareCpuid, info);
    info->frequency = MeasureFrequency();
#endif
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // A failed query (-1) or a result of zero still reports one processor.
    info->count = count > 0 ? static_cast<int>(count) : 1;
}

}  // namespace vok
