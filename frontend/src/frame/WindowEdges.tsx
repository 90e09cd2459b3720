import './windowEdges.css';

const edges = ['n', 's', 'e', 'w', 'ne', 'nw', 'se', 'sw'];

/** Thin borders that resize the frameless window. */
export function WindowEdges() {
  return (
    <>
      {edges.map((edge) => (
        <div
          key={edge}
          className={`window-edge window-edge-${edge}`}
          data-tavonix-region={`resize-${edge}`}
          aria-hidden="true"
        />
      ))}
    </>
  );
}
