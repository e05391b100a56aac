// What the game prints while it loads, in order: every browser test holds
// each engine's console to it.
'use strict';

const kImages = [
  'ship', 'player_projectile', 'ship_trail', 'enemy_ships', 'enemy_ship_trail', 'enemy_projectile', 'hud',
  'power_tick', 'background_test', 'star', 'background_01_small', 'background_02_small', 'background_03_small',
  'background_05_small', 'planet', 'explosion', 'ammo_pack', 'boss', 'start_screen', 'enemy_power_tick',
];
const kTranscript = [
  'window initialized',
  'renderer initialized',
  'loading main theme:',
  'Succesfully loaded music!',
  ...kImages.flatMap((name) => [`Loading: Assets/${name}.png...`, 'Loaded!']),
];

module.exports = { kTranscript };
