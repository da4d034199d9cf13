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

if __name__ == '__main__':
    pngcorpus()
    othercorpus()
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
