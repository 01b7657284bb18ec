#!/usr/bin/env node
// Writes data/Worldmap.raw: the 640x480 16-colour world map picked on by the
// place menu. 480 rows of 320 bytes, two pixels a byte, the left one in the
// high nibble, no header. The map area (0,0)-(638,450) spans longitude
// -180..+180 and latitude +90..-90, x = (lon + 180) / 360 * 638 and
// y = (90 - lat) / 180 * 450; pixel (x, y) covers the square from (x, y) to
// (x + 1, y + 1) and shows the surface at its centre. Rows 451..479 stay 0 (the
// program draws nothing of the map where a byte is 0, so its status line and
// "F1 HELP" show there); no other byte may be 0.
//
// Source: Natural Earth 1:50m land, as TopoJSON in npm's world-atlas.
// Usage: cd tools && node make_world_map.js [output]

'use strict';
const fs = require('fs');
const path = require('path');
const topojson = require('topojson-client');

const WIDTH = 640;
const HEIGHT = 480;
const MAP_RIGHT = 638;
const MAP_BOTTOM = 450;

// Standard 16-colour numbers.
const SEA = 1;        // blue
const LAND = 2;       // green
const GRID = 9;       // light blue: meridians and parallels every 30 degrees
const TROPIC = 3;     // cyan: equator and tropics

const TROPIC_LAT = 23.44;

const lonOfX = (x) => (x / MAP_RIGHT) * 360 - 180;
const latOfY = (y) => 90 - (y / MAP_BOTTOM) * 180;
const xOfLon = (lon) => ((lon + 180) / 360) * MAP_RIGHT;
const yOfLat = (lat) => ((90 - lat) / 180) * MAP_BOTTOM;

// Rings as planar outlines in degrees: longitudes unwrapped so that no step is
// longer than 180 degrees; a ring that then ends a full turn from its start
// goes round a pole and is closed along that pole.
function planarRings(geometry) {
  const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates;
  const rings = [];
  for (const polygon of polygons) {
    for (const ring of polygon) {
      // A ring hugging the pole (topojson keeps one round Antarctica's) has
      // no area in this projection; closing it would only cut a sliver.
      if (ring.every(([, lat]) => Math.abs(lat) > 89.9)) continue;
      const out = [];
      let offset = 0;
      let prev = null;
      for (const [lon, lat] of ring) {
        if (prev !== null) {
          const step = lon + offset - prev;
          if (step > 180) offset -= 360;
          else if (step < -180) offset += 360;
        }
        prev = lon + offset;
        out.push([prev, lat]);
      }
      const turn = out[out.length - 1][0] - out[0][0];
      if (Math.abs(turn) > 180) {
        const meanLat = out.reduce((s, p) => s + p[1], 0) / out.length;
        const pole = meanLat < 0 ? -90 : 90;
        out.push([out[out.length - 1][0], pole], [out[0][0], pole], out[0]);
      }
      rings.push(out);
    }
  }
  return rings;
}

// Edges of every ring, also shifted a full turn east and west so that land
// drawn past +-180 degrees appears at the other edge of the map.
function edgeList(rings) {
  const edges = [];
  for (const shift of [-360, 0, 360]) {
    for (const ring of rings) {
      for (let i = 1; i < ring.length; i++) {
        const [x0, y0] = ring[i - 1];
        const [x1, y1] = ring[i];
        if (y0 !== y1) edges.push([x0 + shift, y0, x1 + shift, y1]);
      }
    }
  }
  return edges;
}

// Even-odd scanline fill, sampled at pixel centres. The last row's centre
// lies beyond the pole; it shows the land at the pole.
function landMask(edges) {
  const mask = new Uint8Array(WIDTH * HEIGHT);
  for (let y = 0; y <= MAP_BOTTOM; y++) {
    const lat = Math.min(89.999, Math.max(-89.999, latOfY(y + 0.5)));
    const crossings = [];
    for (const [x0, y0, x1, y1] of edges) {
      if ((y0 > lat) !== (y1 > lat)) {
        crossings.push(x0 + ((lat - y0) / (y1 - y0)) * (x1 - x0));
      }
    }
    crossings.sort((a, b) => a - b);
    let k = 0;
    let inside = false;
    for (let x = 0; x < WIDTH; x++) {
      const lon = lonOfX(x + 0.5);
      while (k < crossings.length && crossings[k] < lon) {
        inside = !inside;
        k++;
      }
      if (inside) mask[y * WIDTH + x] = 1;
    }
  }
  return mask;
}

function paint(mask) {
  const pixels = new Uint8Array(WIDTH * HEIGHT);
  for (let y = 0; y <= MAP_BOTTOM; y++) {
    for (let x = 0; x < WIDTH; x++) {
      pixels[y * WIDTH + x] = mask[y * WIDTH + x] ? LAND : SEA;
    }
  }
  const dot = (x, y, colour) => {
    if (x >= 0 && x < WIDTH && y >= 0 && y <= MAP_BOTTOM) pixels[y * WIDTH + x] = colour;
  };
  // Dotted so that the coasts stay readable under the lines.
  for (let lon = -180; lon <= 180; lon += 30) {
    const x = Math.floor(xOfLon(lon));
    for (let y = 0; y <= MAP_BOTTOM; y += 3) dot(x, y, GRID);
  }
  for (const lat of [60, 30, -30, -60]) {
    const y = Math.floor(yOfLat(lat));
    for (let x = 0; x <= MAP_RIGHT; x += 3) dot(x, y, GRID);
  }
  for (const lat of [TROPIC_LAT, 0, -TROPIC_LAT]) {
    const y = Math.floor(yOfLat(lat));
    for (let x = 0; x <= MAP_RIGHT; x += 2) dot(x, y, TROPIC);
  }
  return pixels;
}

function pack(pixels) {
  const bytes = Buffer.alloc((WIDTH / 2) * HEIGHT);
  for (let i = 0; i < bytes.length; i++) {
    bytes[i] = (pixels[2 * i] << 4) | pixels[2 * i + 1];
  }
  for (let y = 0; y <= MAP_BOTTOM; y++) {
    for (let i = 0; i < WIDTH / 2; i++) {
      if (bytes[y * (WIDTH / 2) + i] === 0) throw new Error(`transparent byte in the map at row ${y}`);
    }
  }
  return bytes;
}

function main() {
  const out = process.argv[2] || path.join(__dirname, '..', 'data', 'Worldmap.raw');
  const topology = require('world-atlas/land-50m.json');
  const land = topojson.feature(topology, topology.objects.land);
  const geometries = land.type === 'FeatureCollection' ? land.features.map((f) => f.geometry) : [land.geometry];
  const rings = geometries.flatMap(planarRings);
  const bytes = pack(paint(landMask(edgeList(rings))));
  fs.writeFileSync(out, bytes);
  console.error(`wrote ${out} (${bytes.length} bytes, ${rings.length} rings)`);
}

main();
