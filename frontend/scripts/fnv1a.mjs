// 32-bit FNV-1a over the UTF-8 bytes of text.
export function fnv1a32(text) {
  let hash = 0x811c9dc5;
  for (const byte of new TextEncoder().encode(text)) {
    hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
  }
  return hash;
}

// The id the native registry gives Service.Method under the module path.
export function methodId(modulePath, service, method) {
  return fnv1a32(`${modulePath}/internal/services.${service}.${method}`);
}
