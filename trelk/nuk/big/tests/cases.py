"""Prints random cases with the answers of Python's own arithmetic, a case a line: cases.py wide|times|radix|fractions"""
import decimal
import fractions
import math
import random
import sys


def wide():
    edges = [1, 2**32 - 1, 2**32, 2**64 - 1, 2**64, 2**96, 10**38, 2**128 - 1]
    numbers = edges + [random.getrandbits(random.randint(1, 128)) | 1 for _ in range(30)]
    for a in numbers:
        for b in numbers:
            results = [a + b, a - b, a * b, a // b, a % b, math.gcd(a, b)]
            yield a, b, *(r if 0 <= r < 2**128 else "none" for r in results)


def times():
    units = dict(fs=-3, ps=0, ns=3, us=6, ms=9, s=12, Hz=0, kHz=3, MHz=6, GHz=9, ten_th_ns=2, bps=0, Mbps=6, Gbps=9)
    decimal.getcontext().prec = 60
    for unit, digits in [("", 0), *units.items()] * 100:
        whole, decimals = (random.randrange(10 ** random.randint(0, 20)) for _ in range(2))
        number = random.choice(["", "+", "-", "00"]) + random.choice([f"{whole}", f"{whole}.{decimals}", f".0{decimals}"])
        stored = int(decimal.Decimal(number).scaleb(digits))
        legal = abs(stored) < 2**63 and (stored >= 0 or not unit.endswith(("Hz", "bps")))
        yield number + unit, stored if legal else "none"


def radix():
    for width in [1, 2, 3, 31, 32, 33, 64, 65, 4096] * 10:
        value = random.getrandbits(width)
        signed = value - (value >> (width - 1) << width)
        yield width, f"{value:0{width}b}", f"{value:0{(width + 2) // 3}o}", f"{value:0{(width + 3) // 4}X}", signed, value


def long_radix():
    sys.set_int_max_str_digits(0)
    values = [random.getrandbits(width) | 1 << (width - 1) for width in [700, 1100, 2049, 9000, 65536, 70001]]
    values += [2**65536 - 1, 2**65535, 10**19728, 10**9000 - 1, 3**20000 << 30000, (2**40000 + 1) << 25000]
    # Around the sizes where the conversion and the products change method, whole limbs of 64 bits or 18 digits.
    for limbs in [1, 2, 7, 8, 9, 16, 17, 63, 64, 65, 127, 128, 129, 1024, 1025]:
        for power in [2 ** (64 * limbs), 10 ** (18 * limbs)]:
            values += [power - 1, power, power + 1]
        values.append(random.getrandbits(64 * limbs) | 1 << (64 * limbs - 1))
    values += [0, 1, 2**(64 * 300) + 1, 10**(18 * 300) + 1, (10**3000 + 1) * 2**10000]
    values += [random.getrandbits(random.randint(1, 40000)) for _ in range(40)]
    for value in values:
        yield f"{value:b}", value


def long_signed():
    sys.set_int_max_str_digits(0)
    for width in [65, 577, 4097, 4160, 8193, 65537] + [random.randint(2, 30000) for _ in range(20)]:
        for value in [random.getrandbits(width - 1) | 1, 2 ** (width - 1), 1]:
            yield width, f"{(1 << width) - value:b}", -value


def sums():
    total = fractions.Fraction(0)
    for _ in range(60):
        numerator, denominator = random.randint(1, 1000), random.randint(1, 1000)
        total += fractions.Fraction(numerator, denominator)
        yield numerator, denominator, f"{total.numerator}/{total.denominator}", float(total)


random.seed(1)
for case in dict(wide=wide, times=times, radix=radix, long_radix=long_radix, long_signed=long_signed, fractions=sums)[sys.argv[1]]():
    print(*case)
