# Writes the picture corpus of the decoder tests into the current directory and decodes every
# picture in it with Pillow into "<file>.rgba" (width and height as 32-bit little-endian, then
# RGBA rows), and the lossless ones with ImageMagick as well into "<file>.magick" (RGBA rows),
# which the tests compare with the engine's decoders.
import glob, math, os, struct, subprocess, sys, zlib
from PIL import Image

W, H = 37, 29

def photo(w=W, h=H):
    im = Image.new('RGB', (w, h))
    px = im.load()
    for y in range(h):
        for x in range(w):
            r = 128 + 100 * math.sin(x / 6.0 + y / 13.0)
            g = 128 + 90 * math.cos(x / 9.0 - y / 7.0)
            b = 60 + 2 * x + 3 * y
            if 10 <= x < 20 and 8 <= y < 15:
                r, g, b = 250, 240, 30
            px[x, y] = (int(r), int(g), int(b) % 256)
    return im

# A PNG writer with every colour type, depth, filter and Adam7, so that every form is covered.
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

def packrow(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b''.join(struct.pack('>H', v) for v in samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc); acc = bits = 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)

def filterrow(kind, row, prev, step):
    out = bytearray()
    for i, v in enumerate(row):
        a = row[i - step] if i >= step else 0
        b = prev[i] if prev else 0
        c = prev[i - step] if prev and i >= step else 0
        pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((v - pred) & 255)
    return bytes([kind]) + bytes(out)

def writepng(name, w, h, ctype, depth, pixel, interlace=False, plte=None, trns=None):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    step = max(1, channels * depth // 8)
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)] \
        if interlace else [(0, 0, 1, 1)]
    raw = bytearray()
    n = 0
    for xs, ys, dx, dy in passes:
        prev = None
        for y in range(ys, h, dy):
            xs_ = list(range(xs, w, dx))
            if not xs_:
                continue
            samples = []
            for x in xs_:
                samples.extend(pixel(x, y))
            row = packrow(samples, depth)
            raw += filterrow(n % 5, row, prev, step)
            prev = row
            n += 1
    data = zlib.compress(bytes(raw), 6)
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, ctype, 0, 0, int(interlace)))
    if plte:
        out += chunk(b'PLTE', plte)
    if trns is not None:
        out += chunk(b'tRNS', trns)
    for i in range(0, len(data), 100):  # the stream runs across many IDAT chunks
        out += chunk(b'IDAT', data[i:i + 100])
    out += chunk(b'IEND', b'')
    open(name, 'wb').write(out)

def level(x, y, n):
    return (x * 3 + y * 5 + (x * y) // 7) % n

def pngcorpus():
    ph = photo()
    for inter in (False, True):
        t = '-i' if inter else ''
        for d in (1, 2, 4, 8):
            writepng('grey%d%s.png' % (d, t), W, H, 0, d, lambda x, y: [level(x, y, 1 << d)], inter)
            n = 1 << d
            plte = b''.join(bytes([(k * 97) % 256, (k * 57 + 30) % 256, (k * 23 + 200) % 256]) for k in range(n))
            writepng('palette%d%s.png' % (d, t), W, H, 3, d, lambda x, y: [level(x, y, n)], inter, plte)
        writepng('rgb%s.png' % t, W, H, 2, 8, lambda x, y: list(ph.getpixel((x, y))), inter)
        writepng('greyalpha%s.png' % t, W, H, 4, 8, lambda x, y: [level(x, y, 256), (x * 7 + y * 3) % 256], inter)
        writepng('rgba%s.png' % t, W, H, 6, 8, lambda x, y: list(ph.getpixel((x, y))) + [(x * 7 + y * 3) % 256], inter)
    # Transparency: palette alphas, one grey level, one RGB colour (magenta).
    plte = b''.join(bytes([(k * 97) % 256, (k * 57 + 30) % 256, (k * 23 + 200) % 256]) for k in range(16))
    writepng('trns-palette.png', W, H, 3, 4, lambda x, y: [level(x, y, 16)], False, plte, bytes(range(0, 160, 16)))
    writepng('trns-grey4.png', W, H, 0, 4, lambda x, y: [level(x, y, 16)], False, None, struct.pack('>H', 5))
    writepng('trns-grey8.png', W, H, 0, 8, lambda x, y: [level(x, y, 256)], False, None, struct.pack('>H', 85))
    writepng('trns-rgb.png', W, H, 2, 8,
             lambda x, y: [255, 0, 255] if (x + y) % 3 == 0 else list(ph.getpixel((x, y))), False, None,
             struct.pack('>HHH', 255, 0, 255))
    writepng('png-16bit.png', 4, 4, 2, 16, lambda x, y: [0, 1, 0, 2, 0, 3])

def othercorpus():
    ph = photo()
    for q in (50, 75, 95):
        for sub, tag in ((0, '444'), (1, '422'), (2, '420')):
            ph.save('photo-q%d-%s.jpg' % (q, tag), quality=q, subsampling=sub)
    ph.convert('L').save('photo-grey.jpg', quality=85)
    photo(64, 48).save('photo-even.jpg', quality=80, subsampling=2)
    ph.save('photo-progressive.jpg', quality=80, progressive=True)
    ph.save('photo.ppm')
    for interval, tag in (('1', 'row'), ('3B', 'mcu')):
        with open('photo-restart-%s.jpg' % tag, 'wb') as out:
            subprocess.run(['cjpeg', '-quality', '75', '-sample', '2x2', '-restart', interval, 'photo.ppm'], stdout=out,
                           check=True)
    ph.save('pillow.bmp')
    ph.save('pillow.tga')
    ph.save('pillow-rle.tga', compression='tga_rle')
    ph.save('pillow.pcx')
    ph.convert('P', palette=Image.ADAPTIVE, colors=64).save('pillow-palette.pcx')
    ph.convert('P', palette=Image.ADAPTIVE, colors=64).save('pillow.gif')
    ph.convert('P', palette=Image.ADAPTIVE, colors=64).save('pillow-interlaced.gif', interlace=True)

# Odd cases: single pixels, interlaced pictures smaller than one Adam7 block, rows that end
# inside a byte, palettes shorter than their depth allows, BMP bit fields and V4 headers in both
# row orders, TGA origins in every corner, and a GIF whose code table fills and clears.
def bmp(name, w, h, bits, rows, palette=None, compression=0, masks=None, header=40, topdown=False):
    rowbytes = (w * bits + 31) // 32 * 4
    data = bytearray()
    for y in (range(h) if topdown else range(h - 1, -1, -1)):
        data += bytes(rows[y]) + bytes(rowbytes - len(rows[y]))
    extra = b''
    if masks and header == 40:
        extra = struct.pack('<III', *masks[:3])
    info = struct.pack('<iiHHIIiiII', w, -h if topdown else h, 1, bits, compression, len(data), 2835, 2835,
                       len(palette) if palette else 0, 0)
    if header > 40:
        info += struct.pack('<IIII', *(list(masks) + [0] * 4)[:4]) + bytes(header - 56)
    table = b''.join(bytes([b, g, r, 0]) for r, g, b in (palette or []))
    offset = 14 + 4 + len(info) + len(extra) + len(table)
    out = b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + struct.pack('<I', header) + info + extra
    open(name, 'wb').write(out + table + data)

def tga(name, w, h, descriptor, rle=False):
    pixels = []
    for y in range(h):
        for x in range(w):
            pixels.append(bytes([(x * 40) % 256, (y * 50) % 256, 100 if x < 2 else 200]))
    # Stored order: the first stored row is the top one when bit 5 is set, the first stored
    # column the rightmost one when bit 4 is.
    order = []
    for r in range(h):
        y = r if descriptor & 0x20 else h - 1 - r
        for c in range(w):
            x = w - 1 - c if descriptor & 0x10 else c
            order.append(pixels[y * w + x])
    body = bytearray()
    if rle:
        i = 0
        while i < len(order):
            n = 1
            while i + n < len(order) and n < 128 and order[i + n] == order[i]:
                n += 1
            if n > 1:
                body += bytes([127 + n]) + order[i]
            else:
                body += bytes([0]) + order[i]
            i += n
    else:
        body = b''.join(order)
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, w, h, 24, descriptor)
    open(name, 'wb').write(header + bytes(body))

def oddcorpus():
    ph = photo()
    for inter in (False, True):
        t = '-i' if inter else ''
        for ctype, depth in ((0, 1), (0, 4), (3, 2), (3, 8), (2, 8), (4, 8), (6, 8)):
            n = 1 << depth
            plte = b''.join(bytes([(k * 97) % 256, (k * 57 + 30) % 256, (k * 23 + 200) % 256]) for k in range(n)) \
                if ctype == 3 else None
            channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
            for w, h in ((1, 1), (2, 3), (3, 2), (5, 7), (7, 5), (9, 1), (1, 9)):
                writepng('odd-%dx%d-t%dd%d%s.png' % (w, h, ctype, depth, t), w, h, ctype, depth,
                         lambda x, y: [(level(x, y, n) + c * 37) % n for c in range(channels)], inter, plte)
    # A palette of five entries for a 4-bit picture that uses only those.
    plte = bytes([10, 20, 30, 200, 100, 50, 0, 255, 0, 255, 255, 255, 90, 0, 90])
    writepng('odd-shortpalette.png', 13, 6, 3, 4, lambda x, y: [level(x, y, 5)], False, plte)
    writepng('odd-shortpalette-i.png', 13, 6, 3, 4, lambda x, y: [level(x, y, 5)], True, plte, bytes([255, 0, 128]))
    # BMP rows of 1 and 4 bits that end inside a byte, with palettes shorter than the depth allows.
    for bits in (1, 4, 8):
        for w in (1, 3, 9, 13):
            colours = 2 if bits == 1 else 5 if bits == 4 else 7
            palette = [((k * 97) % 256, (k * 57 + 30) % 256, (k * 23 + 200) % 256) for k in range(colours)]
            rows = []
            for y in range(5):
                samples = [level(x, y, colours) for x in range(w)]
                rows.append(packrow(samples, bits))
            for topdown in (False, True):
                bmp('odd-%dbit-w%d%s.bmp' % (bits, w, '-top' if topdown else ''), w, 5, bits, rows, palette,
                    topdown=topdown)
    # Bit fields: 5-6-5 and 5-5-5 in 16 bits, BGRA in a V4 header, each top-down and bottom-up.
    w, h = 11, 6
    for topdown in (False, True):
        tag = '-top' if topdown else ''
        for masks, mtag in (((0xF800, 0x7E0, 0x1F), '565'), ((0x7C00, 0x3E0, 0x1F), '555')):
            rows = [b''.join(struct.pack('<H', (x * 2311 + y * 977) & 0xFFFF) for x in range(w)) for y in range(h)]
            bmp('odd-fields16-%s%s.bmp' % (mtag, tag), w, h, 16, rows, compression=3, masks=masks, topdown=topdown)
        rows = [b''.join(bytes([x * 20, y * 40, (x + y) * 9, (x * 23 + y * 11) % 256]) for x in range(w)) for y in range(h)]
        bmp('odd-v4-bgra%s.bmp' % tag, w, h, 32, rows, compression=3, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000),
            header=108, topdown=topdown)
    # TGA origins: bottom-left, bottom-right, top-left, top-right, raw and run-length coded.
    for descriptor in (0x00, 0x10, 0x20, 0x30):
        tga('odd-origin%02x.tga' % descriptor, 5, 3, descriptor)
        tga('odd-origin%02x-rle.tga' % descriptor, 5, 3, descriptor, True)
    # Single pixels in the other formats.
    one = Image.new('RGB', (1, 1), (200, 30, 90))
    one.save('odd-1x1.bmp')
    one.save('odd-1x1.tga')
    one.save('odd-1x1-rle.tga', compression='tga_rle')
    one.convert('P').save('odd-1x1-palette.pcx')
    one.convert('P').save('odd-1x1.gif')
    Image.new('1', (13, 3), 1).save('odd-1bit-w13.bmp')
    # Noise with 256 colours fills the 4096-code table quickly, so that the code size reaches 12
    # bits and the encoder clears the table again.
    import random
    rng = random.Random(7)
    noise = Image.new('P', (97, 89))
    noise.putpalette([rng.randrange(256) for _ in range(768)])
    noise.putdata([rng.randrange(256) if (i // 97) % 3 else (i % 7) for i in range(97 * 89)])
    noise.save('odd-noise.gif')
    noise.save('odd-noise-interlaced.gif', interlace=True)
    # Our own LZW: one that clears only after a further 12-bit code once the table is full, and
    # one that never clears and goes on with the full table (a deferred clear).
    values = [rng.randrange(256) if (i // 160) % 4 else (i // 5) % 9 for i in range(160 * 120)]
    palette = bytes(rng.randrange(256) for _ in range(768))
    for deferred in (False, True):
        writegif('odd-fulltable%s.gif' % ('-deferred' if deferred else ''), 160, 120, palette, values, deferred)

def lzwgif(values, minimum, deferred):
    clear, end = 1 << minimum, (1 << minimum) + 1
    size, nextcode, table = minimum + 1, end + 1, {}
    out, acc, bits = bytearray(), 0, 0
    def put(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 255); acc >>= 8; bits -= 8
    put(clear)
    current = values[0]
    for v in values[1:]:
        if (current, v) in table:
            current = table[(current, v)]
            continue
        put(current)
        if nextcode < 4096:
            table[(current, v)] = nextcode
            nextcode += 1
            if nextcode > (1 << size) and size < 12:
                size += 1
        elif not deferred:
            put(clear)
            size, nextcode, table = minimum + 1, end + 1, {}
        current = v
    put(current)
    put(end)
    if bits:
        out.append(acc & 255)
    return bytes(out)

def writegif(name, w, h, palette, values, deferred):
    data = lzwgif(values, 8, deferred)
    out = b'GIF89a' + struct.pack('<HHBBB', w, h, 0xF7, 0, 0) + palette
    out += b',' + struct.pack('<HHHHB', 0, 0, w, h, 0) + bytes([8])
    for i in range(0, len(data), 255):
        out += bytes([len(data[i:i + 255])]) + data[i:i + 255]
    open(name, 'wb').write(out + b'\x00;')

if __name__ == '__main__':
    pngcorpus()
    othercorpus()
    oddcorpus()
    for name in sorted(glob.glob('*')):
        if os.path.splitext(name)[1] not in ('.png', '.jpg', '.bmp', '.tga', '.pcx', '.gif'):
            continue
        try:
            im = Image.open(name)
            im.load()
        except Exception:
            continue
        rgba = im.convert('RGBA')
        open(name + '.rgba', 'wb').write(struct.pack('<II', *rgba.size) + rgba.tobytes())
    lossless = [n[:-5] for n in sorted(glob.glob('*.rgba')) if not n.endswith('.jpg.rgba') and n != 'png-16bit.png.rgba']
    subprocess.run(['convert'] + [n + '[0]' for n in lossless] + ['-auto-orient', '-depth', '8', '+adjoin', 'RGBA:magick-%d'],
                   check=True)
    for i, name in enumerate(lossless):
        os.rename('magick-%d' % i, name + '.magick')
